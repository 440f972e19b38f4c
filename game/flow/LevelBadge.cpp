/*
 * Polls the game manager and the level's controller to decide whether the plate shows and which
 * number the label carries. The plate and the text are touched only when their state has to
 * change.
 */
#include "game/flow/LevelBadge.h"

#include "engine/core/ContentError.h"
#include "engine/ui/Text.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"

void LevelBadge::Reflect(Fields& f) {
    f.Add("Plate", &LevelBadge::Plate);
    f.Add("Label", &LevelBadge::Label);
    f.Add("OnlyBeforeRun", &LevelBadge::OnlyBeforeRun);
    f.Require("Label", "the node whose Text shows \"LEVEL n\"");
}

void LevelBadge::refresh() {
    const GameManager* manager = GameManager::Instance.Get();
    bool show = manager != nullptr;
    if (OnlyBeforeRun) {
        const Controller* controller = Controller::Instance.Get();
        show = show && controller && !controller->IsMoving() && !controller->InBossStage();
    }
    if (SceneObject* plate = Plate.Get(); plate && plate->ActiveSelf() != show) plate->SetActive(show);
    if (!manager || manager->CurLevel == mShown) return;
    Text* text = Label ? Label->GetComponent<Text>() : nullptr;
    if (!text) return;
    // Recorded only once a Text is found, so a label that is not ready is tried again on the next
    // refresh.
    mShown = manager->CurLevel;
    text->SetText("LEVEL " + std::to_string(mShown));
}
