#include "game/flow/PlayOnAwakeOnce.h"

#include "anim/BaseAnim.h"

#include <vector>

void PlayOnAwakeOnce::OnDisable() {
    std::vector<BaseAnim*> tweens;
    GetSceneObject().GetComponents(tweens);
    for (BaseAnim* tween : tweens)
        tween->PlayOnAwake = false;
}
