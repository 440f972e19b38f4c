#include "game/flow/FinishUI.h"

#include "engine/core/ContentError.h"
#include "framework/UIManager.h"
#include "game/actors/GameSounds.h"
#include "game/flow/GameManager.h"
#include "widgets/ClickListener.h"

void FinishUI::Reflect(Fields& f) {
    UIBase::Reflect(f);
    f.Add("NextBtn", &FinishUI::NextBtn);
    f.Add("RestartBtn", &FinishUI::RestartBtn);
    f.Add("NoThanksBtn", &FinishUI::NoThanksBtn);
}

void FinishUI::OnOpen(const UIParams* param) {
    UIBase::OnOpen(param);
    wire(RestartBtn, "RestartBtn", &FinishUI::onRestartBtnClicked);
    wire(NoThanksBtn, "NoThanksBtn", &FinishUI::onNoThanksBtnClicked);
    // Our choice: the next button does what no thanks does, when the template shows one.
    if (!NextBtn.IsEmpty()) wire(NextBtn, "NextBtn", &FinishUI::onNextBtnClicked);
}

void FinishUI::wire(const Handle<Node>& button, const char* field,
                    void (FinishUI::*handler)(Handle<Node>, Any)) {
    Node* node = button.Get();
    if (!node) {
        ReportContentError(*this, field, "is not set; the button does nothing");
        return;
    }
    ClickListener::AddCallBack(
        *node,
        [self = Handle<FinishUI>(this), handler](Handle<Node> trans, Any p) {
            if (Node* clicked = trans.Get()) GameSounds::Current().Button(*clicked);
            if (FinishUI* window = self.Get()) (window->*handler)(trans, std::move(p));
        },
        Any());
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
