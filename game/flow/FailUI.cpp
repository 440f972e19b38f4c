/*
 * Wires the window's buttons on opening; a restart click goes to the game manager first and then
 * closes the window by name.
 */
#include "game/flow/FailUI.h"

#include "engine/core/ContentError.h"
#include "framework/UIManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SettingsUI.h"
#include "game/flow/WindowButton.h"

void FailUI::Reflect(Fields& f) {
    UIBase::Reflect(f);
    f.Add("RestartBtn", &FailUI::RestartBtn);
    f.Add("SettingsBtn", &FailUI::SettingsBtn);
}

void FailUI::OnOpen(const UIParams* param) {
    UIBase::OnOpen(param);
    // A missing restart button is reported as a content error, while an empty settings reference
    // is skipped silently below.
    if (!RestartBtn.Get()) {
        ReportContentError(*this, "RestartBtn", "is not set; the window cannot restart the level");
    } else {
        WireWindowButton(*this, RestartBtn, "RestartBtn", &FailUI::onRestartBtnClicked);
    }
    if (!SettingsBtn.IsEmpty()) WireWindowButton(*this, SettingsBtn, "SettingsBtn", &SettingsUI::Open);
}

void FailUI::onRestartBtnClicked(Handle<Node>, Any) {
    // Without a manager nothing restarts, but the window still closes.
    if (GameManager* manager = GameManager::Instance.Get()) manager->Restart();
    UIManager::Instance().Close("FailUI", {});
}
