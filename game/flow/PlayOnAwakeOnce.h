#pragma once
// Lets the tweens on its object play on their first enabling only: at the first disabling it clears their
// PlayOnAwake, so a window element that is shown again (the hint under the hands, each level) stays still.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class PlayOnAwakeOnce : public Component {
public:
    void OnDisable() override;
};
