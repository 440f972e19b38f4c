// The squad counter in a played level: the bubble over the squad shows its size in every frame, and the
// figures that join or fall send up a +N or a red -N from it, one label for the changes of a moment.

#include "game/flow/SquadCounter.h"
#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/flow/Controller.h"
#include "tests/common/GameScene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

/// The labels under the counter, the model aside.
template <class F> void forLabels(const SquadCounter& counter, F visit) {
    for (Node* child : counter.GetNode().Children()) {
        Node* label = child->Find("Label");
        const Text* t = label ? label->GetComponent<Text>() : nullptr;
        if (t && child != counter.PopupModel.Get()) visit(*child, *t);
    }
}

/// The figures told of by fresh labels (not yet fading) of `sign` ('+' or '-') in `colour`.
int freshLabels(const SquadCounter& counter, char sign, const Rgba& colour) {
    int n = 0;
    forLabels(counter, [&](const Node& label, const Text& t) {
        const std::string& text = t.GetText();
        if (label.Owner().ActiveSelf() && text.size() > 1 && text[0] == sign && t.Color.r == colour.r &&
            t.Color.g == colour.g && t.Color.a == 1.0f)
            n += std::stoi(text.substr(1));
    });
    return n;
}

/// One label's life as the screen shows it.
struct Life {
    float FirstY = 0, LastY = 0;
    int Start = 0; // frame
    char Sign = 0;
};

} // namespace

TEST(SquadCounter, ShowsTheSquadsSizeOverItAndAPopupForEveryFigureThatJoinsOrFalls) {
    LogCapture quiet;
    SceneRunner run;
    StartGameScene(run.scene());
    Autopilot pilot(2);
    SquadCounter* counter = nullptr;
    int previous = -1, gains = 0, losses = 0;
    Handle<Controller> level;
    const Vec2 screen = run.scene().ScreenSize();
    std::map<const Node*, Life> lives; // of the labels showing
    std::map<char, int> lastStart;     // frame the newest label of each sign began
    int merged = 0, labelFrames = 0;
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
        // Every label inside the screen, rising over its life, and one a moment for each sign.
        forLabels(*counter, [&](const Node& node, const Text& t) {
            const UINode& label = *node.AsUI();
            if (!node.Owner().ActiveSelf()) {
                if (auto it = lives.find(&node); it != lives.end()) {
                    EXPECT_GT(it->second.LastY, it->second.FirstY + 30.0f) << t.GetText() << " rose";
                    lives.erase(it);
                }
                return;
            }
            ++labelFrames;
            const Rect r = label.ScreenRect();
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.x + r.width, screen.x);
            EXPECT_LE(r.y + r.height, screen.y);
            auto [it, born] = lives.try_emplace(&node, Life{r.y, r.y, frame, t.GetText()[0]});
            if (born) {
                if (auto last = lastStart.find(it->second.Sign); last != lastStart.end()) {
                    EXPECT_GE(frame - last->second, 18)
                        << "a new " << t.GetText() << " within 0.3 s of the last";
                }
                lastStart[it->second.Sign] = frame;
            } else {
                EXPECT_GE(r.y, it->second.LastY - 1.0f) << t.GetText() << " sank";
            }
            it->second.LastY = r.y;
            merged = std::max(merged, std::abs(std::stoi(t.GetText())));
        });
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
                EXPECT_GE(freshLabels(*counter, '+', counter->GainColor), alive - previous);
                gains += alive - previous;
            } else {
                EXPECT_GE(freshLabels(*counter, '-', counter->LossColor), previous - alive);
                losses += previous - alive;
            }
        }
        level = Handle<Controller>(squad);
        previous = alive;
    }
    EXPECT_GT(gains, 0);
    EXPECT_GT(losses, 0);
    EXPECT_GT(labelFrames, 100);
    EXPECT_GT(merged, 1) << "changes close together showed as one label";
}

TEST(SquadCounter, OnALargerScreenItsNumberGrowsWithTheWindowsScaleOnce) {
    LogCapture quiet;
    SceneRunner run;
    run.scene().SetScreenSize({1080, 1920});
    StartGameScene(run.scene());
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
