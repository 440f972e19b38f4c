// The squad counter in a played level: the bubble over the squad shows its size in every frame, and every
// figure that joins or falls sends up a +1 or a red -1.

#include "game/flow/SquadCounter.h"
#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/flow/Controller.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

/// Fresh labels (not yet fading) showing `text` in `colour` under the counter.
int freshLabels(const SquadCounter& counter, const char* text, const Rgba& colour) {
    int n = 0;
    for (Node* child : counter.GetNode().Children()) {
        Node* label = child->Find("Label");
        const Text* t = label ? label->GetComponent<Text>() : nullptr;
        if (!t || !child->Owner().ActiveSelf() || child == counter.PopupModel.Get()) continue;
        if (t->GetText() == text && t->Color.r == colour.r && t->Color.g == colour.g && t->Color.a == 1.0f)
            ++n;
    }
    return n;
}

} // namespace

TEST(SquadCounter, ShowsTheSquadsSizeOverItAndAPopupForEveryFigureThatJoinsOrFalls) {
    LogCapture quiet;
    SceneRunner run;
    run.scene().Service<ResourceStore>().Load<ObjectTemplate>("Scenes/Game")->Instantiate(run.scene());
    Autopilot pilot(2);
    SquadCounter* counter = nullptr;
    int previous = -1, gains = 0, losses = 0;
    Handle<Controller> level;
    for (int frame = 0; frame < 2 * 60 * 90 && !pilot.Done(); ++frame) {
        const Autopilot::Pointer p = pilot.Step();
        Input::Current().FeedPointer(p.Held, p.Position);
        run.Frames(1);
        if (!counter)
            for (Node* root : run.scene().Roots())
                if (!counter) counter = root->Owner().GetComponentInChildren<SquadCounter>();
        Controller* squad = Controller::Instance.Get();
        if (!counter || !squad) continue;
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        if (Handle<Controller>(squad) != level && !counter->Bubble->Owner().ActiveSelf()) {
            // A level made after the counter's step this frame: hidden until the next, never stale.
            EXPECT_EQ(counter->Shown(), 0);
            continue;
        }
        float minX = 1e9f, maxX = -1e9f;
        int alive = 0;
        for (const Handle<Node>& m : squad->Players)
            if (m.Get() && m->Owner().ActiveInHierarchy()) {
                ++alive;
                const Vec3 s = Camera::Main()->WorldToScreenPoint(m->Position());
                minX = std::min(minX, s.x);
                maxX = std::max(maxX, s.x);
            }
        ASSERT_EQ(counter->Shown(), alive);
        const UINode& bubble = *counter->Bubble;
        ASSERT_EQ(bubble.Owner().ActiveSelf(), alive > 0);
        if (alive > 0) {
            EXPECT_EQ(bubble.Find("Count")->GetComponent<Text>()->GetText(), std::to_string(alive));
            EXPECT_GE(bubble.AnchoredPosition.x, minX - 1.0f) << "over the squad";
            EXPECT_LE(bubble.AnchoredPosition.x, maxX + 1.0f);
        }
        if (Handle<Controller>(squad) == level && alive != previous) {
            if (alive > previous) {
                EXPECT_GE(freshLabels(*counter, "+1", counter->GainColor), alive - previous);
                gains += alive - previous;
            } else {
                EXPECT_GE(freshLabels(*counter, "-1", counter->LossColor), previous - alive);
                losses += previous - alive;
            }
        }
        level = Handle<Controller>(squad);
        previous = alive;
    }
    EXPECT_GT(gains, 0);
    EXPECT_GT(losses, 0);
}

TEST(SquadCounter, OnALargerScreenItsNumberGrowsWithTheWindowsScaleOnce) {
    LogCapture quiet;
    SceneRunner run;
    run.scene().SetScreenSize({1080, 1920});
    run.scene().Service<ResourceStore>().Load<ObjectTemplate>("Scenes/Game")->Instantiate(run.scene());
    run.Frames(60); // the bubble has settled after the squad first showed
    SquadCounter* counter = nullptr;
    for (Node* root : run.scene().Roots())
        if (!counter) counter = root->Owner().GetComponentInChildren<SquadCounter>();
    ASSERT_NE(counter, nullptr);
    const Node& label = *counter->Bubble->Find("Count");
    const Text& number = *label.GetComponent<Text>();
    // As the canvas draws it: its size in units, times its scale on the screen.
    EXPECT_EQ(std::lround(static_cast<float>(number.PixelSize()) * label.AsUI()->ScreenScale().y),
              2 * number.FontSize)
        << "twice the 540-wide layout, not four times";
    EXPECT_NEAR(counter->Bubble->ScreenRect().width, 2 * counter->Bubble->SizeDelta.x, 1e-3f);
}
