/*
 * Wires the window's buttons on opening and then, at once or after StarDelay, plays the win
 * effects: stars that fly from a boss's screen point and are counted as they land, and confetti in
 * front of the camera. Each effect checks for what it needs and is skipped without stopping the
 * other. The restart and no-thanks handlers ask the game manager for a level and then close the
 * window, which happens even when there is no manager.
 */
#include "game/flow/FinishUI.h"

#include "anim/AutoFlyTo.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "framework/CoroutineTool.h"
#include "framework/UIManager.h"
#include "game/actors/BaseBoss.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"
#include "game/flow/SettingsUI.h"
#include "game/flow/WindowButton.h"

void FinishUI::Reflect(Fields& f) {
    UIBase::Reflect(f);
    f.Add("NextBtn", &FinishUI::NextBtn);
    f.Add("RestartBtn", &FinishUI::RestartBtn);
    f.Add("NoThanksBtn", &FinishUI::NoThanksBtn);
    f.Add("SettingsBtn", &FinishUI::SettingsBtn);
    f.Add("StarFly", &FinishUI::StarFly);
    f.Add("StarCount", &FinishUI::StarCount);
    f.Add("StarBurstSize", &FinishUI::StarBurstSize).Range(0, 1000);
    f.Add("StarDelay", &FinishUI::StarDelay);
    f.Add("Confetti", &FinishUI::Confetti);
}

void FinishUI::OnOpen(const UIParams* param) {
    UIBase::OnOpen(param);
    WireWindowButton(*this, RestartBtn, "RestartBtn", &FinishUI::onRestartBtnClicked);
    WireWindowButton(*this, NoThanksBtn, "NoThanksBtn", &FinishUI::onNoThanksBtnClicked);
    // Our choice: the next button does what no thanks does, when the template shows one.
    if (!NextBtn.IsEmpty()) WireWindowButton(*this, NextBtn, "NextBtn", &FinishUI::onNextBtnClicked);
    if (!SettingsBtn.IsEmpty()) WireWindowButton(*this, SettingsBtn, "SettingsBtn", &SettingsUI::Open);
    if (StarDelay <= 0) {
        celebrate();
        return;
    }
    // The callback holds a handle instead of the raw pointer, since the window can be destroyed or
    // switched off before the delay ends; in either case nothing plays.
    CoroutineTool::Instance().CallMethodAfterSeconds(
        [self = Handle<FinishUI>(this)](const Any&) {
            if (FinishUI* window = self.Get(); window && window->GetSceneObject().ActiveInHierarchy())
                window->celebrate();
        },
        Any(), StarDelay);
}

void FinishUI::celebrate() {
    startStarBurst();
    throwConfetti();
}

void FinishUI::throwConfetti() {
    const Camera* camera = Camera::Main();
    if (!Confetti || !camera) return;
    // Low in the view, thrown up across it: they rise into sight and fall back behind the panel.
    const Node& eye = camera->GetNode();
    Node& node = Confetti->Instantiate(GetScene()).GetNode();
    // Nine units ahead and five down along the camera's own axes, so the spot stays low in the
    // view however the camera is tilted.
    node.SetPosition(eye.Position() + eye.Forward() * 9.0f - eye.Up() * 5.0f);
    node.SetRotation(eye.Rotation());
}

void FinishUI::startStarBurst() {
    AutoFlyTo* fly = StarFly.Get();
    const Controller* controller = Controller::Instance.Get();
    const Node* group = controller ? controller->BossGroup.Get() : nullptr;
    const Camera* camera = Camera::Main();
    if (!fly || !group || !camera) return; // a window opened without a level: no stars
    const Node* boss = nullptr;
    // The loop runs on after a match, so with several bosses in the group the last child that has
    // a BaseBoss is the source.
    for (const Node* child : group->Children())
        if (child->GetComponent<BaseBoss>()) boss = child;
    if (!boss) return;
    const Vec3 from = camera->WorldToScreenPoint(boss->Position());
    // Set before the first item is added, so each arrival finds its handler.
    fly->OnHitTarget = [self = Handle<FinishUI>(this)] {
        if (FinishUI* window = self.Get()) window->onStarArrived();
    };
    fly->GetSceneObject().SetActive(true);
    for (int i = 0; i < StarBurstSize; ++i) {
        // Side by side, so the hops do not hide one another.
        const float spread = (static_cast<float>(i) - static_cast<float>(StarBurstSize - 1) / 2) * 36.0f;
        // Offsets are centred on the boss: a burst of 5 gives -72, -36, 0, 36 and 72 pixels.
        fly->AddItem({from.x + spread, from.y, 0});
    }
}

void FinishUI::onStarArrived() {
    // Counted before the label is looked up, so Stars() is right even when StarCount has no Text.
    ++mStars;
    if (Text* text = StarCount ? StarCount->GetComponent<Text>() : nullptr)
        text->SetText(std::to_string(mStars));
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
