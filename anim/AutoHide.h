#pragma once
// Destroys its scene object HideTime seconds of real time after the object was enabled (so also while the
// game is paused). A HideTime of 0 or less destroys it on its first frame.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class AutoHide : public Component {
public:
    float HideTime = 5; // seconds of real time

    /// Real time at the latest enabling.
    [[nodiscard]] float StartTime() const noexcept { return mStartTime; }

    void OnEnable() override;
    void Update() override;

    static void Reflect(Fields& f) { f.Add("HideTime", &AutoHide::HideTime); }

private:
    float mStartTime = 0; // real time at enabling
};
