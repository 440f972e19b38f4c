#include "game/flow/FailUI.h"

#include "engine/core/ContentError.h"
#include "framework/UIManager.h"
#include "game/actors/GameSounds.h"
#include "game/flow/GameManager.h"
#include "widgets/ClickListener.h"

void FailUI::Reflect(Fields& f) {
    UIBase::Reflect(f);
    f.Add("RestartBtn", &FailUI::RestartBtn);
}

void FailUI::OnOpen(const UIParams* param) {
    UIBase::OnOpen(param);
    Node* button = RestartBtn.Get();
    if (!button) {
        ReportContentError(*this, "RestartBtn", "is not set; the window cannot restart the level");
        return;
    }
    ClickListener::AddCallBack(
        *button,
        [self = Handle<FailUI>(this)](Handle<Node> trans, Any p) {
            if (Node* clicked = trans.Get()) GameSounds::Current().Button(*clicked);
            if (FailUI* window = self.Get()) window->onRestartBtnClicked(trans, std::move(p));
        },
        Any());
}

void FailUI::onRestartBtnClicked(Handle<Node>, Any) {
    if (GameManager* manager = GameManager::Instance.Get()) manager->Restart();
    UIManager::Instance().Close("FailUI", {});
}
