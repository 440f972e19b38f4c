#include "game/flow/LevelProgress.h"

#include "engine/core/ContentError.h"
#include "engine/core/Node.h"
#include "game/flow/Controller.h"
#include "widgets/ProccessBar.h"

#include <algorithm>
#include <cmath>

void LevelProgress::restart(Controller& level) {
    mLevel = Handle<Controller>(&level);
    mSent = 0;
    const Node* cam = level.Cam.Get();
    mStartZ = cam ? cam->Position().z : 0.0f;
    if (ProccessBar* bar = GetSceneObject().GetComponent<ProccessBar>())
        bar->RevertToZero();
    else
        ReportContentError(*this, "ProccessBar", "is missing on the object; the progress is not shown");
}

void LevelProgress::Update() {
    Controller* level = Controller::Instance.Get();
    if (!level) return;
    if (level != mLevel.Get()) restart(*level);
    const Node* cam = level->Cam.Get();
    const Node* boss = level->BossPoint.Get();
    ProccessBar* bar = GetSceneObject().GetComponent<ProccessBar>();
    if (!cam || !boss || !bar) return;
    const float way = boss->Position().z - mStartZ;
    if (way <= 0) return;
    // Not a number (a level rotated out of any float's range) counts as no progress, not as a cast of NaN.
    const float ratio = (cam->Position().z - mStartZ) / way;
    const float progress = ratio > 0 ? std::min(ratio, 1.0f) : 0.0f;
    // A hair of slack: the camera stops on the boss point, which may round just short of it.
    const int steps = static_cast<int>(std::floor(progress * kSteps + 1e-3f));
    if (steps <= mSent) return;
    mSent = steps;
    bar->SetProccess(static_cast<float>(steps) / kSteps);
}
