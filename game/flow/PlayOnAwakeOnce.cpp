#include "game/flow/PlayOnAwakeOnce.h"

#include "anim/BaseAnim.h"

void PlayOnAwakeOnce::OnDisable() {
    // Walked in place: a window closing mid-run lists nothing on the heap.
    for (const auto& component : GetSceneObject().Components())
        if (auto* tween = dynamic_cast<BaseAnim*>(component.get())) tween->PlayOnAwake = false;
}
