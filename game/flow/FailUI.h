#pragma once
// The fail window: a restart button that reloads the level and closes the window, and the settings.

#include "engine/core/Fields.h"
#include "framework/UIBase.h"

class FailUI : public UIBase {
public:
    Handle<Node> RestartBtn;
    Handle<Node> SettingsBtn; // optional

    void OnOpen(const UIParams* param) override;

    static void Reflect(Fields& f);

private:
    void onRestartBtnClicked(Handle<Node> trans, Any param);
};
