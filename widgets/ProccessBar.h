#pragma once
// A progress bar on the image of its own object: SetProccess sets a target between 0 and 1 and the image's
// fill amount moves there at constant speed, taking ChangeTime seconds from the last reached value, then
// CallBack is told. The fill is written only while a change runs and by RevertToZero.
//
// Beyond the basic rule: a ChangeTime of 0 or less shows the target at once and ends on the next frame; a
// change whose speed is 0 (a new target equal to the last reached value) ends on the next frame at the target
// wherever the shown value is; RevertToZero ends a running change without telling CallBack.

#include "engine/core/Any.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <functional>

class Image;
class Node;

class ProccessBar : public Component {
public:
    using OnChangeEndCallBack = std::function<void(Handle<Node> trans, Any param)>;

    OnChangeEndCallBack CallBack; // told when a change reaches its target
    Any Param;                    // handed to CallBack
    float Value = 0;              // shown now (the fill amount)
    float ChangeTime = 1;         // seconds a change from the last reached value takes

    /// Clamped to 0..1; starts (or restarts) a change from the shown value.
    void SetProccess(float value);
    /// Shows 0 at once: the last reached value, the target and the fill become 0.
    void RevertToZero();
    [[nodiscard]] bool IsChanging() const noexcept { return mNeedProccessing; }

    void OnCreate() override;
    void Update() override;

    static void Reflect(Fields& f) { f.Add("ChangeTime", &ProccessBar::ChangeTime); }

private:
    Handle<Image> mImg;
    float mOldValue = 0; // the last reached value: where the current change started
    float mCurValue = 0; // the target of the current change
    float mSpeed = 0;    // signed change per second
    bool mNeedProccessing = false;
};
