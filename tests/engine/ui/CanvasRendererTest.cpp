/*
 * Runs the canvas renderer against a RecordingBackend in place of a graphics device and checks
 * what is submitted: the order of items, their matrices and their scissors. Recorded joins a scene
 * to that backend, gives each image an id in its red channel, and returns the ids of one fresh
 * frame from Frame. Tests build a canvas, compare the ids with the expected order, change
 * something and take another frame. Some go on to the recorded draws, the captured log or the
 * font's own measurements.
 */
#include "engine/ui/CanvasRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/ClipViewport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/common/RecordingBackend.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace ui_fixtures;

/// A scene whose frames are recorded; UI items are told apart by their red channel.
struct Recorded {
    SceneRunner Run;
    std::shared_ptr<RecordingBackend> Device = std::make_shared<RecordingBackend>();
    // Refers into Run, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    Scene& S = Run.scene();

    Recorded() { S.Service<SceneRenderer>().SetBackend(Device); }
    Image& Add(Node& parent, float id, float x = 0) {
        // Named after the tenths of its id, so ids under 0.1 share one name. Tests keep the
        // returned reference and do not look images up by name.
        Image& image = RectAt(S, "I" + std::to_string(static_cast<int>(id * 10)), parent, x, 0, 10, 10)
                           .AddComponent<Image>();
        image.Color = {id, 0, 0, 1};
        return image;
    }
    /// The ids of the UI items drawn by the latest frame, in drawing order.
    std::vector<float> Frame() {
        // Without clearing first, the ids of earlier frames would be returned along with the new
        // ones.
        Device->Clear();
        Run.Frames(1);
        return Device->DrawnIds();
    }
};

TEST(CanvasRenderer, DrawsEnabledGraphicsOfEnabledCanvasesByOrderThenHierarchy) {
    Recorded r;
    Node& low = CanvasRoot(r.S, 0, "Low").GetNode();
    Node& high = CanvasRoot(r.S, 5, "High").GetNode();
    // Added before everything else yet expected last: the canvas order, 5 against 0, counts before
    // the order of creation.
    r.Add(high, 0.5f);
    r.Add(low, 0.1f);
    Image& parent = r.Add(low, 0.2f);
    r.Add(parent.GetNode(), 0.3f); // a child draws over its parent
    r.Add(low, 0.4f);
    EXPECT_EQ(r.Frame(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));

    Image& hidden = r.Add(low, 0.6f);
    hidden.SetEnabled(false);
    r.Add(low, 0.7f).GetSceneObject().SetActive(false);
    r.Add(parent.GetNode(), 0.8f).Color.a = 0; // invisible
    r.Add(r.S.CreateUIObject("NoCanvas").GetNode(), 0.9f);
    // None of the four additions may appear: a disabled component, an inactive object, an alpha of
    // zero and an element with no canvas above it.
    EXPECT_EQ(r.Frame(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));

    // Two changes in one frame: 0.5 goes with its canvas and 0.6 appears at its place in the
    // hierarchy, after 0.4.
    high.Owner().GetComponent<Canvas>()->SetEnabled(false);
    hidden.SetEnabled(true);
    EXPECT_EQ(r.Frame(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.6f}));

    r.S.Destroy(parent.GetSceneObject()); // takes its child along
    // Gives the destruction a frame to take effect before the one that is recorded.
    r.Run.Frames(1);
    EXPECT_EQ(r.Frame(), (std::vector<float>{0.1f, 0.4f, 0.6f}));
}

TEST(CanvasRenderer, ElementsMoveToJoinARunOnlyPastWhatTheyDoNotOverlap) {
    Recorded r;
    Node& root = CanvasRoot(r.S).GetNode();
    r.Add(root, 0.1f, 0);
    // Covers x 5 to 15 and holds a single glyph, so the text adds exactly one id, 0.5, to the
    // list.
    Text& text = RectAt(r.S, "Text", root, 5, 0, 10, 10).AddComponent<Text>();
    text.Color = {0.5f, 0, 0, 1};
    text.SetText("a");
    r.Add(root, 0.2f, 50); // beside the text: joins the first image
    r.Add(root, 0.3f, 8);  // over the text: stays after it
    r.Add(root, 0.4f, 100);
    // 0.4 is added last but joins the first run, since at x 100 it touches neither the text nor
    // 0.3. The image 0.3 spans 8 to 18, overlaps the text, and so must keep its place after it.
    EXPECT_EQ(r.Frame(), (std::vector<float>{0.1f, 0.2f, 0.4f, 0.5f, 0.3f}));
}

TEST(CanvasRenderer, DrawsOverTheScreenAfterTheCamerasInPixels) {
    Recorded r;
    r.S.SetScreenSize({200, 100});
    r.S.CreateObject("Camera").AddComponent<Camera>();
    Image& image = r.Add(CanvasRoot(r.S).GetNode(), 0.5f, 30);
    image.GetUINode()->SizeDelta = {40, 20};
    r.Frame();
    // The first draw is the camera's and the second the UI's, both within one begin and end.
    EXPECT_EQ(r.Device->Calls, (std::vector<std::string>{"begin", "draw", "draw", "end"}));
    ASSERT_EQ(r.Device->Draws.size(), 2u);
    const auto& ui = r.Device->Draws[1];
    // Null stands for the screen rather than a render texture.
    EXPECT_EQ(ui.View.Target, nullptr);
    EXPECT_EQ(ui.View.Clear, ClearMode::DepthOnly) << "the world's depth must not hide the UI";
    ASSERT_EQ(ui.Items.size(), 1u);
    // The unit quad's corners land on the image's pixel rectangle.
    const glm::mat4 toScreen = ui.View.Projection * ui.View.View * ui.Items[0].Model;
    const glm::vec4 low = toScreen * glm::vec4(0, 0, 0, 1);
    const glm::vec4 high = toScreen * glm::vec4(1, 1, 0, 1);
    // Clip space runs from -1 to 1, so on a 200 x 100 screen a pixel is (x + 1) * 100 across and
    // (y + 1) * 50 up. The image's left edge at pixel 30 is therefore -0.7. Reading x and y
    // without dividing by w fits a projection without perspective.
    EXPECT_NEAR((low.x + 1) * 100, 30, 1e-3);
    EXPECT_NEAR((low.y + 1) * 50, 0, 1e-3);
    EXPECT_NEAR((high.x + 1) * 100, 70, 1e-3);
    EXPECT_NEAR((high.y + 1) * 50, 20, 1e-3);
}

TEST(CanvasRenderer, ATextInAScaledPanelDrawsItsGlyphsScaledWithIt) {
    Recorded r;
    SceneObject& panel = Stretched(r.S, "Panel", CanvasRoot(r.S).GetNode());
    Text& text = Stretched(r.S, "Label", panel.GetNode()).AddComponent<Text>();
    text.SetText("H");
    text.FontSize = 40;
    // Items are unit quads, so the y scale in column 1, row 1 of the model matrix is the height
    // drawn. It runs a new frame on each call, so it sees changes made since the last one.
    const auto glyphHeight = [&] {
        r.Frame();
        float tallest = 0;
        for (const auto& draw : r.Device->Draws)
            for (const DrawItem& item : draw.Items)
                tallest = std::max(tallest, item.Model[1][1]);
        return tallest;
    };
    const float whole = glyphHeight();
    // Without this, a text that drew nothing would pass the comparison below, because half of zero
    // is zero.
    ASSERT_GT(whole, 20);
    panel.GetNode().SetLocalScale({0.5f, 0.5f, 1});
    // The margin allows for rounding in the smaller glyph.
    EXPECT_NEAR(glyphHeight(), whole / 2, 1.5f);
}

TEST(CanvasRenderer, AMissingFontIsReportedOnceAndTheDefaultFontDrawsInstead) {
    Recorded r;
    LogCapture log;
    Text& text = RectAt(r.S, "Label", CanvasRoot(r.S).GetNode(), 0, 0, 200, 50).AddComponent<Text>();
    text.Font = "NoSuchFont";
    text.SetText("Hi");
    // Two glyphs, two items: the text is drawn although its font is missing. The second frame is
    // there to show that the error is not logged again.
    EXPECT_EQ(r.Frame().size(), 2u);
    EXPECT_EQ(r.Frame().size(), 2u);
    // Stops the test on a wrong count, since the lines below index the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].Text.find("font \"NoSuchFont\": "), std::string::npos) << log.Lines()[0].Text;
    EXPECT_NE(log.Lines()[0].Text.find("Fonts/NoSuchFont"), std::string::npos) << log.Lines()[0].Text;
    EXPECT_NE(log.Lines()[0].Text.find("texts use DejaVuSans-Bold"), std::string::npos)
        << log.Lines()[0].Text;
}

TEST(CanvasRenderer, PreferredHeightFollowsTheFontsWrapping) {
    Recorded r;
    Text& text = RectAt(r.S, "Label", CanvasRoot(r.S).GetNode(), 0, 0, 1000, 50).AddComponent<Text>();
    text.FontSize = 20;
    text.SetText("one two three");
    CanvasRenderer& canvas = r.S.Service<CanvasRenderer>();
    const std::shared_ptr<Font> font = canvas.FindFont(text.Font);
    ASSERT_NE(font, nullptr);
    // At 1000 wide the three words fit on one line.
    EXPECT_FLOAT_EQ(canvas.PreferredHeight(text), font->LineHeight(20));
    TextSettings s;
    s.PixelSize = 20;
    // One unit wider than "one two" needs, so "three" has to wrap and the height becomes two
    // lines.
    text.GetUINode()->SizeDelta.x = font->PreferredWidth("one two", s) + 1;
    EXPECT_FLOAT_EQ(canvas.PreferredHeight(text), 2 * font->LineHeight(20));
}

TEST(CanvasRenderer, OnlyElementsInsideTheirClipReachTheBackendEachDrawingThroughItsScissor) {
    Recorded r;
    Node& root = CanvasRoot(r.S).GetNode();
    SceneObject& view = RectAt(r.S, "View", root, 100, 100, 200, 300);
    view.AddComponent<ClipViewport>();
    // Fifty rows 40 high going down from the viewport's top: rows 0 to 7 show (7 only in part).
    std::vector<float> shown;
    for (int i = 0; i < 50; ++i) {
        // Ids run from 0.01 to 0.50, so no row is mistaken for another or for the outside image
        // with 0.9.
        const float id = static_cast<float>(i + 1) / 100.0f;
        Image& row = r.Add(view.GetNode(), id);
        // Rows step down by 40 from the top of the 300 high viewport. Row 0 covers 260 to 300, row
        // 7 covers -20 to 20 and is cut in half, and row 8 covers -60 to -20 and is out.
        row.GetUINode()->AnchoredPosition = {0, 260.0f - 40.0f * static_cast<float>(i)};
        row.GetUINode()->SizeDelta = {200, 40};
        if (i <= 7) shown.push_back(id);
    }
    Image& outside = r.Add(root, 0.9f, 400); // not in the viewport: never clipped
    std::vector<float> expected = shown;
    expected.push_back(0.9f);
    EXPECT_EQ(r.Frame(), expected);
    // Eight rows and the outside image. The other 42 rows must be dropped before they become
    // quads, not just hidden by the scissor.
    EXPECT_EQ(r.S.Service<CanvasRenderer>().DrawnQuads(), 9u);
    for (const auto& draw : r.Device->Draws)
        for (const DrawItem& item : draw.Items) {
            if (item.Color.r == outside.Color.r)
                EXPECT_FALSE(draw.View.Scissor.has_value());
            else
                EXPECT_EQ(draw.View.Scissor, (PixelRect{100, 100, 200, 300})) << item.Color.r;
        }

    // Scrolled by a row and a bit: row 0 leaves, row 8 comes in.
    for (Node* row : view.GetNode().Children())
        row->AsUI()->AnchoredPosition.y += 50;
    // Moved up by 50, row 0 starts at 310, above the top at 300, and leaves. Row 8, with id 0.09,
    // now covers -10 to 30 and enters, while row 9 ends at -10 and stays out.
    std::vector<float> scrolled(shown.begin() + 1, shown.end());
    scrolled.push_back(0.09f);
    scrolled.push_back(0.9f);
    EXPECT_EQ(r.Frame(), scrolled);
}

// A pixel belongs to the scissor when its centre is inside the clip. From 10.6 to 110.6 that is
// pixel 11 up to and including 110, so 100 wide; from 20.4 to 70.6 it is 20 up to and including
// 70, so 51 high.
TEST(CanvasRenderer, AScissorIsTheClipsWholePixelsAndNestedOrScaledClipsGiveTheirOwn) {
    struct Case {
        const char* Name;
        float CanvasScale;
        Rect Outer;        // canvas units
        // Nested, it starts at (10 + 80, 20 + 40) = (90, 60), and the outer clip ends at (110,
        // 70), which leaves 20 x 10. With scale 2, offsets and sizes double: (10 + 20) * 2 = 60
        // and 30 * 2 = 60.
        Rect Inner;        // inside the outer one, its units; empty: none
        PixelRect Scissor; // of an image in the innermost
    } cases[] = {
        {"whole pixels", 1, {10, 20, 100, 50}, {}, {10, 20, 100, 50}},
        {"pixels whose centres are inside", 1, {10.6f, 20.4f, 100, 50.2f}, {}, {11, 20, 100, 51}},
        {"nested: the overlap", 1, {10, 20, 100, 50}, {80, 40, 50, 30}, {90, 60, 20, 10}},
        {"scaled", 2, {10, 20, 100, 50}, {20, 10, 30, 20}, {60, 60, 60, 40}},
        {"off the screen: cut at its edge", 1, {500, 900, 100, 100}, {}, {500, 900, 40, 60}},
    };
    for (const Case& c : cases) {
        Recorded r;
        // Sets the limit for the last case: a clip from (500, 900) has 540 - 500 = 40 and 960 -
        // 900 = 60 pixels left.
        r.S.SetScreenSize({540, 960});
        SceneObject& root = CanvasRoot(r.S);
        root.GetUINode()->UnitScale = c.CanvasScale;
        SceneObject& outer =
            RectAt(r.S, "Outer", root.GetNode(), c.Outer.x, c.Outer.y, c.Outer.width, c.Outer.height);
        outer.AddComponent<ClipViewport>();
        Node* parent = &outer.GetNode();
        if (c.Inner.width > 0) {
            SceneObject& inner =
                RectAt(r.S, "Inner", outer.GetNode(), c.Inner.x, c.Inner.y, c.Inner.width, c.Inner.height);
            inner.AddComponent<ClipViewport>();
            parent = &inner.GetNode();
        }
        Image& image = r.Add(*parent, 0.5f);
        // Anchored to all four corners with no extra size, the image fills the innermost clip
        // exactly, so some of it is visible in each case and it is not dropped.
        image.GetUINode()->AnchorMin = {0, 0};
        image.GetUINode()->AnchorMax = {1, 1};
        image.GetUINode()->SizeDelta = {0, 0};
        ASSERT_EQ(r.Frame().size(), 1u) << c.Name;
        EXPECT_EQ(r.Device->Draws.back().View.Scissor, c.Scissor) << c.Name;
    }
}

TEST(CanvasRenderer, ElementsOfTwoClipsNeverShareADraw) {
    Recorded r;
    Node& root = CanvasRoot(r.S).GetNode();
    // Two viewports side by side, 100 wide with a gap of 100, each with one image.
    for (float x : {0.0f, 200.0f}) {
        SceneObject& view = RectAt(r.S, "View", root, x, 0, 100, 100);
        view.AddComponent<ClipViewport>();
        r.Add(view.GetNode(), x == 0 ? 0.1f : 0.2f);
    }
    r.Add(root, 0.3f, 400);
    EXPECT_EQ(r.Frame(), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    // A scissor belongs to a whole draw, not to an item in it, so images that could otherwise be
    // batched have to be split here.
    ASSERT_EQ(r.Device->Draws.size(), 3u) << "the same material, but three scissors";
    EXPECT_EQ(r.Device->Draws[0].View.Scissor, (PixelRect{0, 0, 100, 100}));
    EXPECT_EQ(r.Device->Draws[1].View.Scissor, (PixelRect{200, 0, 100, 100}));
    EXPECT_FALSE(r.Device->Draws[2].View.Scissor.has_value());
}

} // namespace
