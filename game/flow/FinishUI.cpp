#include "game/flow/FinishUI.h"

#include "framework/UIManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SettingsUI.h"
#include "game/flow/WindowButton.h"

void FinishUI::Reflect(Fields& f) {
    UIBase::Reflect(f);
    f.Add("NextBtn", &FinishUI::NextBtn);
    f.Add("RestartBtn", &FinishUI::RestartBtn);
    f.Add("NoThanksBtn", &FinishUI::NoThanksBtn);
    f.Add("SettingsBtn", &FinishUI::SettingsBtn);
}

void FinishUI::OnOpen(const UIParams* param) {
    UIBase::OnOpen(param);
    WireWindowButton(*this, RestartBtn, "RestartBtn", &FinishUI::onRestartBtnClicked);
    WireWindowButton(*this, NoThanksBtn, "NoThanksBtn", &FinishUI::onNoThanksBtnClicked);
    // Our choice: the next button does what no thanks does, when the template shows one.
    if (!NextBtn.IsEmpty()) WireWindowButton(*this, NextBtn, "NextBtn", &FinishUI::onNextBtnClicked);
    if (!SettingsBtn.IsEmpty()) WireWindowButton(*this, SettingsBtn, "SettingsBtn", &SettingsUI::Open);
}

void FinishUI::onRestartBtnClicked(Handle<Node>, Any) {
    if (GameManager* manager = GameManager::Instance.Get()) manager->Restart();
    UIManager::Instance().Close("FinishUI", {});
}

void FinishUI::onNoThanksBtnClicked(Handle<Node>, Any) {
    if (GameManager* manager = GameManager::Instance.Get()) manager->NextLevel();
    UIManager::Instance().Close("FinishUI", {});
}

void FinishUI::onNextBtnClicked(Handle<Node> trans, Any param) {
    onNoThanksBtnClicked(trans, std::move(param));
}
