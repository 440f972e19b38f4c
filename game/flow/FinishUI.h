#pragma once
// The finish window: restart the level, or go on to the next one (no thanks, and the next button), and the
// settings.

#include "engine/core/Fields.h"
#include "framework/UIBase.h"

class FinishUI : public UIBase {
public:
    Handle<Node> NextBtn;
    Handle<Node> RestartBtn;
    Handle<Node> NoThanksBtn;
    Handle<Node> SettingsBtn; // optional

    void OnOpen(const UIParams* param) override;

    static void Reflect(Fields& f);

private:
    void onRestartBtnClicked(Handle<Node> trans, Any param);
    void onNoThanksBtnClicked(Handle<Node> trans, Any param);
    void onNextBtnClicked(Handle<Node> trans, Any param);
};
