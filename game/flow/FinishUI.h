#pragma once
// The finish window: restart the level, or go on to the next one (no thanks, and the next button), and the
// settings. It opens as the last boss falls; its panel pops in a beat later (the template's pop-in waits),
// and the stars and confetti wait for it.

#include "engine/core/Fields.h"
#include "framework/UIBase.h"

class AutoFlyTo;
class ObjectTemplate;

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
    float StarDelay = 0; // seconds of real time from opening to the stars' start: the panel's pop-in delay
    /// Made in front of the main camera as the panel pops in, so it rains behind it; none shows nothing.
    std::shared_ptr<ObjectTemplate> Confetti;

    [[nodiscard]] int Stars() const noexcept { return mStars; }

    void OnOpen(const UIParams* param) override;

    static void Reflect(Fields& f);

private:
    void onRestartBtnClicked(Handle<Node> trans, Any param);
    void onNoThanksBtnClicked(Handle<Node> trans, Any param);
    void onNextBtnClicked(Handle<Node> trans, Any param);
    void celebrate();
    void startStarBurst();
    void throwConfetti();
    void onStarArrived();

    int mStars = 0;
};
