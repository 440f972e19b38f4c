// ResizeTextContent and HorizontalSizeAdjust: elements sized every frame from their text or another element.

#include "engine/assets/ResourceStore.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"
#include "widgets/HorizontalSizeAdjust.h"
#include "widgets/ResizeTextContent.h"

#include <gtest/gtest.h>

namespace {

using namespace ui_fixtures;

constexpr const char* kFox = "The quick brown fox jumps over the lazy dog";

// The members build on each other from top to bottom: the scene needs the runner, the font and the
// box need the scene, and the two components need the box. Reordering them would use a reference
// before it is bound.
struct TextBox {
    SceneRunner Run;
    Scene& S = Run.scene();
    std::shared_ptr<Font> Shipped = S.Service<ResourceStore>().Load<Font>("Fonts/DejaVuSans-Bold");
    SceneObject& Box = RectAt(S, "Box", CanvasRoot(S).GetNode(), 0, 0, 200, 10);
    Text& Label = Box.AddComponent<Text>();
    ResizeTextContent& Fit = Box.AddComponent<ResizeTextContent>();

    TextBox() {
        Label.FontSize = 20;
        Fit.TxtFont = Shipped;
    }
    float height() const { return Box.GetUINode()->SizeDelta.y; }
};

TEST(ResizeTextContent, TheHeightIsWhatTheTextNeedsAtTheElementsWidthWithTheShippedFont) {
    // Height is checked as a number of lines times the font's line height. The text with three
    // line breaks needs four lines, its blank one included, and an empty text needs none, so the
    // box shrinks to 0.
    struct Case {
        float Width;
        const char* Text;
        int Lines;
    } cases[] = {
        {1000, kFox, 1}, {300, kFox, 2}, {200, kFox, 3}, {100, kFox, 7}, {200, "one\ntwo\n\nfour", 4},
        {200, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + " " + c.Text);
        TextBox box;
        // The checks below ask the font for its line height, so a font that failed to load has to
        // stop the test here.
        ASSERT_TRUE(box.Shipped);
        box.Box.GetUINode()->SizeDelta.x = c.Width;
        box.Label.SetText(c.Text);
        box.Run.Frames(1);
        EXPECT_FLOAT_EQ(box.height(), static_cast<float>(c.Lines) * box.Shipped->LineHeight(20));
        EXPECT_EQ(box.Fit.TxtStr, c.Text);
        // Only the height is fitted; the width is an input and must come back exactly as it was
        // set.
        EXPECT_EQ(box.Box.GetUINode()->SizeDelta.x, c.Width);
    }
}

TEST(ResizeTextContent, GrowsInTheFrameItsTextGrowsAndPreparesTheGlyphsAtTheFontsDefaultSize) {
    TextBox box;
    box.Label.SetText("short");
    box.Run.Frames(1);
    const float one = box.height();
    // "short" has no Q, so the glyph is missing until a text that contains one has been fitted.
    // This makes the later check prove that the fitting prepared it.
    EXPECT_FALSE(box.Shipped->HasGlyph(U'Q', Font::kDefaultPixelSize));
    box.Label.SetText("short, then a Quite longer line that wraps");
    box.Run.Frames(1);
    // The longer text wraps to three lines at the box's width of 200, and a single frame is enough
    // to show it.
    EXPECT_FLOAT_EQ(box.height(), 3 * one);
    EXPECT_TRUE(box.Shipped->HasGlyph(U'Q', Font::kDefaultPixelSize));
}

TEST(HorizontalSizeAdjust, FollowsTheTargetsWidthPlusTheOffsetAndKeepsItsHeight) {
    SceneRunner run;
    Scene& s = run.scene();
    Node& root = CanvasRoot(s).GetNode();
    UINode& target = *RectAt(s, "Target", root, 0, 0, 120, 30).GetUINode();
    SceneObject& follower = RectAt(s, "Follower", root, 0, 50, 10, 44);
    HorizontalSizeAdjust& adjust = follower.AddComponent<HorizontalSizeAdjust>();
    run.Frames(1);
    EXPECT_EQ(follower.GetUINode()->SizeDelta, Vec2(10, 44)); // no target: unchanged
    adjust.Target = Handle<UINode>(&target);
    adjust.Offset = 16;
    run.Frames(1);
    // The width is 120 + 16 = 136, replacing the old 10, and the height of 44 stays.
    EXPECT_EQ(follower.GetUINode()->SizeDelta, Vec2(136, 44));
    target.SizeDelta.x = 200;
    run.Frames(1);
    // The target is read again in each frame, so its new width gives 200 + 16 = 216 without
    // another call.
    EXPECT_EQ(follower.GetUINode()->SizeDelta, Vec2(216, 44));
}

} // namespace
