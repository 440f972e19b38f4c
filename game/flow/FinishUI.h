#pragma once
// The finish window: restart the level, or go on to the next one (no thanks, and the next button), and the
// settings.

#include "engine/core/Fields.h"
#include "framework/UIBase.h"

class AutoFlyTo;

class FinishUI : public UIBase {
public:
    Handle<Node> NextBtn;
    Handle<Node> RestartBtn;
    Handle<Node> NoThanksBtn;
    Handle<Node> SettingsBtn; // optional
    // The win's stars: on opening they fly from the last boss on the screen into the window's counter.
    Handle<AutoFlyTo> StarFly; // on a holder of its own (the group switches its object off); empty: no stars
    Handle<Node> StarCount;    // a node with a Text counting the arrivals
    int StarBurstSize = 5;

    [[nodiscard]] int Stars() const noexcept { return mStars; }

    void OnOpen(const UIParams* param) override;

    static void Reflect(Fields& f);

private:
    void onRestartBtnClicked(Handle<Node> trans, Any param);
    void onNoThanksBtnClicked(Handle<Node> trans, Any param);
    void onNextBtnClicked(Handle<Node> trans, Any param);
    void startStarBurst();
    void onStarArrived();

    int mStars = 0;
};
