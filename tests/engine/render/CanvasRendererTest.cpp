/*
 * Checks what the canvas renderer sends to the device: which graphics, in what order, where on the
 * screen and at what size. Most tests build a small UI in a Recorded scene, run a frame against a
 * recording backend and read back the draw items. Colour doubles as identity, so an expected list
 * of red values is an expected drawing order. The last test skips drawing and asks the renderer to
 * measure a text.
 */
#include "engine/render/CanvasRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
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
    // Declared first because S refers to the scene inside Run, and members are initialised in
    // declaration order.
    SceneRunner Run;
    std::shared_ptr<RecordingBackend> Device = std::make_shared<RecordingBackend>();
    Scene& S = Run.scene();

    Recorded() { S.Service<SceneRenderer>().SetBackend(Device); }
    Image& Add(Node& parent, float id, float x = 0) {
        Image& image = RectAt(S, "I" + std::to_string(static_cast<int>(id * 10)), parent, x, 0, 10, 10)
                           .AddComponent<Image>();
        image.Color = {id, 0, 0, 1};
        return image;
    }
    /// The ids of the UI items drawn by the latest frame, in drawing order.
    std::vector<float> Frame() {
        // The recording grows from frame to frame, so it is emptied first; otherwise the ids of
        // earlier frames would be returned too.
        Device->Draws.clear();
        Device->Calls.clear();
        Run.Frames(1);
        std::vector<float> ids;
        for (const auto& draw : Device->Draws)
            for (const DrawItem& item : draw.Items)
                ids.push_back(item.Color.r);
        // Items of successive draws are joined into one list, so a test sees the order but not
        // where one draw ends and the next begins.
        return ids;
    }
};

// The canvas of order 5 is filled first, yet its 0.5 comes last: canvas order outranks creation
// order. Comparing floats exactly works because each red value is passed through unchanged.
TEST(CanvasRenderer, DrawsEnabledGraphicsOfEnabledCanvasesByOrderThenHierarchy) {
    Recorded r;
    Node& low = CanvasRoot(r.S, 0, "Low").GetNode();
    Node& high = CanvasRoot(r.S, 5, "High").GetNode();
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
    // This object has no canvas above it, so it is not drawn.
    r.Add(r.S.CreateUIObject("NoCanvas").GetNode(), 0.9f);
    EXPECT_EQ(r.Frame(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));

    // Disabling the canvas takes 0.5 away with it, while 0.6 returns in its place in the
    // hierarchy, after 0.4.
    high.Owner().GetComponent<Canvas>()->SetEnabled(false);
    hidden.SetEnabled(true);
    EXPECT_EQ(r.Frame(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.6f}));

    r.S.Destroy(parent.GetSceneObject()); // takes its child along
    // Frame() runs one more frame, so the result is judged on the second frame after Destroy.
    r.Run.Frames(1);
    EXPECT_EQ(r.Frame(), (std::vector<float>{0.1f, 0.4f, 0.6f}));
}

// The text covers x from 5 to 15. The images at 50 and 100 are clear of it and can be drawn
// earlier, with the first image. The one at 8 overlaps it and must stay behind it in the list, or
// the text would cover an image that belongs on top. The image at 100 also passes the one at 8,
// which it does not touch.
TEST(CanvasRenderer, ElementsMoveToJoinARunOnlyPastWhatTheyDoNotOverlap) {
    Recorded r;
    Node& root = CanvasRoot(r.S).GetNode();
    r.Add(root, 0.1f, 0);
    Text& text = RectAt(r.S, "Text", root, 5, 0, 10, 10).AddComponent<Text>();
    text.Color = {0.5f, 0, 0, 1};
    text.SetText("a");
    r.Add(root, 0.2f, 50); // beside the text: joins the first image
    r.Add(root, 0.3f, 8);  // over the text: stays after it
    r.Add(root, 0.4f, 100);
    EXPECT_EQ(r.Frame(), (std::vector<float>{0.1f, 0.2f, 0.4f, 0.5f, 0.3f}));
}

TEST(CanvasRenderer, DrawsOverTheScreenAfterTheCamerasInPixels) {
    Recorded r;
    r.S.SetScreenSize({200, 100});
    r.S.CreateObject("Camera").AddComponent<Camera>();
    Image& image = r.Add(CanvasRoot(r.S).GetNode(), 0.5f, 30);
    image.GetUINode()->SizeDelta = {40, 20};
    r.Frame();
    // The first draw is the camera's and the second is the UI's, both within one begin and end.
    EXPECT_EQ(r.Device->Calls, (std::vector<std::string>{"begin", "draw", "draw", "end"}));
    ASSERT_EQ(r.Device->Draws.size(), 2u);
    const auto& ui = r.Device->Draws[1];
    EXPECT_EQ(ui.View.Target, nullptr);
    EXPECT_EQ(ui.View.Clear, ClearMode::DepthOnly) << "the world's depth must not hide the UI";
    ASSERT_EQ(ui.Items.size(), 1u);
    // The unit quad's corners land on the image's pixel rectangle.
    const glm::mat4 toScreen = ui.View.Projection * ui.View.View * ui.Items[0].Model;
    // Clip coordinates run from -1 to 1, so on a 200 by 100 screen a pixel is (x + 1) * 100 and (y
    // + 1) * 50. The left edge at 30 is x = -0.7, and the right edge at 30 + 40 = 70 is x = -0.3.
    // There is no division by w, which is right only while w is 1.
    const glm::vec4 low = toScreen * glm::vec4(0, 0, 0, 1);
    const glm::vec4 high = toScreen * glm::vec4(1, 1, 0, 1);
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
    // Model[1][1] is the vertical scale of an unrotated unit quad, which is the height of the
    // drawn glyph.
    const auto glyphHeight = [&] {
        r.Frame();
        float tallest = 0;
        for (const auto& draw : r.Device->Draws)
            for (const DrawItem& item : draw.Items)
                tallest = std::max(tallest, item.Model[1][1]);
        return tallest;
    };
    const float whole = glyphHeight();
    // Guards the comparison below: with no glyph drawn both heights would be 0, and half of 0
    // would pass.
    ASSERT_GT(whole, 20);
    panel.GetNode().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_NEAR(glyphHeight(), whole / 2, 1.5f);
}

TEST(CanvasRenderer, AMissingFontIsReportedOnceAndTheDefaultFontDrawsInstead) {
    Recorded r;
    LogCapture log;
    Text& text = RectAt(r.S, "Label", CanvasRoot(r.S).GetNode(), 0, 0, 200, 50).AddComponent<Text>();
    text.Font = "NoSuchFont";
    text.SetText("Hi");
    // One item for each of the two letters shows that the text is still drawn. The second frame
    // looks the font up again and must not log again.
    EXPECT_EQ(r.Frame().size(), 2u);
    EXPECT_EQ(r.Frame().size(), 2u);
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
    EXPECT_FLOAT_EQ(canvas.PreferredHeight(text), font->LineHeight(20));
    TextSettings s;
    // Must equal the text's FontSize, or the width measured below would belong to another size.
    s.PixelSize = 20;
    // Wide enough for "one two" with 1 to spare but not for "three", so the text takes two lines.
    // No frame runs in between: PreferredHeight has to use the new width at once.
    text.GetUINode()->SizeDelta.x = font->PreferredWidth("one two", s) + 1;
    EXPECT_FLOAT_EQ(canvas.PreferredHeight(text), 2 * font->LineHeight(20));
}

} // namespace
