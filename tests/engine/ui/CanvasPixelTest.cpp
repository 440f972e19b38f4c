/*
 * Draws canvases through an OpenGL context and reads the frame back, so the checks are on the
 * colours of chosen pixels. A test opens the context with OPEN_GL_OR_LEAVE, puts a CanvasScreen on
 * it, adds elements below the screen's root, calls Draw and samples the pixels it returns. A
 * change to an element is seen only in the pixels of a later Draw. Coordinates start at the lower
 * left corner with y going up, both for placing elements and for sampling.
 */
#include "engine/ui/CanvasRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ClipViewport.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/common/CanvasScreen.h"
#include "tests/common/ExpectNear.h"
#include "tests/common/GlTestContext.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace ui_fixtures;

constexpr int kWidth = CanvasScreen::kWidth;
constexpr int kHeight = CanvasScreen::kHeight;
constexpr Rgba kBackground = CanvasScreen::kBackground;
const Rgba kBlue{0, 0, 1, 1};
const Rgba kYellow{1, 1, 0, 1};

using Screen = CanvasScreen;

// Lets a channel be off by two steps of an 8-bit value, which leaves room for rounding on the way
// through the frame buffer. The text in where identifies the sample when a check fails.
void expectNear(const Rgba& actual, const Rgba& expected, const std::string& where) {
    ExpectRgbNear(actual, expected, 2.0f / 255.0f, where);
}

// Half of 160 leaves 80 from the left edge, and a quarter of 60 leaves 15 from the bottom edge. At
// 0 nothing at all may show, and an image of type Simple shows in full although its fill amount is
// 0.5.
TEST(CanvasRenderer, AFilledImageShowsOnlyItsFillAmountFromItsOrigin) {
    struct Case {
        const char* Name;
        Image::ImageType Type;
        Image::FillMethod Method;
        float Fill;
        Rect Coloured; // the part of the 160 x 60 image at (20, 20) that shows
    } cases[] = {
        {"half, horizontal", Image::ImageType::Filled, Image::FillMethod::Horizontal, 0.5f, {20, 20, 80, 60}},
        {"quarter, vertical",
         Image::ImageType::Filled,
         Image::FillMethod::Vertical,
         0.25f,
         {20, 20, 160, 15}},
        {"empty", Image::ImageType::Filled, Image::FillMethod::Horizontal, 0.0f, {0, 0, 0, 0}},
        {"simple ignores it",
         Image::ImageType::Simple,
         Image::FillMethod::Horizontal,
         0.5f,
         {20, 20, 160, 60}},
    };
    for (const Case& c : cases) {
        // Opened inside the loop, so that each case has a context and a screen of its own and no
        // bar is left over from the case before.
        OPEN_GL_OR_LEAVE(gl);
        Screen screen(*gl);
        Image& image = screen.AddImage("Bar", screen.Root, 20, 20, 160, 60, Rgba::Red());
        image.Type = c.Type;
        image.Fill = c.Method;
        image.SetFillAmount(c.Fill);
        const auto pixels = screen.Draw();
        ASSERT_TRUE(pixels);
        // Sampling at 5, 15, 25 and so on stays five pixels away from edges that lie on multiples
        // of ten. Only the vertical case is tighter: its top edge is at y 35, so the row at 35
        // must already be background.
        for (int y = 5; y < kHeight; y += 10)
            for (int x = 5; x < kWidth; x += 10) {
                // A pixel is covered when its centre is, hence the added 0.5: pixel 35 is judged
                // at 35.5.
                const bool inside =
                    c.Coloured.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                expectNear(pixels->GetPixel(x, y), inside ? Rgba::Red() : kBackground,
                           std::string(c.Name) + " at " + std::to_string(x) + ", " + std::to_string(y));
            }
    }
}

TEST(CanvasRenderer, AHigherSortingOrderDrawsOnTopWhateverTheHierarchy) {
    struct Case {
        const char* Name;
        int RedOrder;
        int GreenRootOrder;
        bool GreenNested; // in a canvas under the green root canvas
        bool GreenOverrides;
        // Given to the nested canvas in both nested cases, but it counts only where GreenOverrides
        // is set. Without the override green stays at its root's 2 and red's 3 covers it; with it,
        // 9 beats 3.
        int GreenOwnOrder;
        Rgba Top;
    } cases[] = {
        {"higher order first in the hierarchy", 2, 1, false, false, 0, Rgba::Red()},
        {"equal orders: the later one", 1, 1, false, false, 0, Rgba::Green()},
        {"a nested canvas inherits its parent's order", 3, 2, true, false, 9, Rgba::Red()},
        {"a nested canvas that overrides uses its own", 3, 2, true, true, 9, Rgba::Green()},
    };
    for (const Case& c : cases) {
        OPEN_GL_OR_LEAVE(gl);
        Scene& scene = gl->GetScene();
        Screen screen(*gl);
        // Red is created first, so green is the later one in the hierarchy and wins when the
        // orders are equal.
        Node& red = CanvasRoot(scene, c.RedOrder, "RedCanvas").GetNode();
        screen.AddImage("Red", red, 20, 20, 100, 60, Rgba::Red());
        Node* green = &CanvasRoot(scene, c.GreenRootOrder, "GreenCanvas").GetNode();
        if (c.GreenNested) {
            SceneObject& nested = Stretched(scene, "Nested", *green);
            Canvas& canvas = nested.AddComponent<Canvas>();
            canvas.SortingOverride = c.GreenOverrides;
            canvas.SetSortingOrder(c.GreenOwnOrder);
            // From here on the green image hangs below the nested canvas instead of the root one.
            green = &nested.GetNode();
        }
        screen.AddImage("Green", *green, 80, 20, 100, 60, Rgba::Green());
        const auto pixels = screen.Draw();
        ASSERT_TRUE(pixels);
        // Red covers x 20 to 120 and green 80 to 180, so x 100 lies in the overlap. The next two
        // samples, at 40 and 160, lie where only one of them is, and show that both were drawn.
        expectNear(pixels->GetPixel(100, 50), c.Top, c.Name);
        expectNear(pixels->GetPixel(40, 50), Rgba::Red(), c.Name);
        expectNear(pixels->GetPixel(160, 50), Rgba::Green(), c.Name);
    }
}

TEST(CanvasRenderer, ImagesSharingATextureBatchIntoOneDrawInTheirOwnColours) {
    OPEN_GL_OR_LEAVE(gl);
    Screen screen(*gl);
    const Rgba colours[] = {Rgba::Red(), Rgba::Green(), kBlue, kYellow, Rgba::White()};
    for (int i = 0; i < 5; ++i)
        screen.AddImage("Image", screen.Root, 10.0f + 20.0f * static_cast<float>(i), 10, 15, 15, colours[i]);
    auto pixels = screen.Draw();
    ASSERT_TRUE(pixels);
    // The five differ only in colour, so colour must not break a batch.
    EXPECT_EQ(gl->Backend().Stats().DrawCalls, 1);
    // Images are 15 wide and start every 20 pixels from x 10, so 17 + 20 * i is seven pixels
    // inside image i.
    for (int i = 0; i < 5; ++i)
        expectNear(pixels->GetPixel(17 + 20 * i, 17), colours[i], "image " + std::to_string(i));

    // A text splits the run only for what overlaps it: an image beside it joins the first run, one over
    // it draws after it.
    Text& label = RectAt(screen.S, "Label", screen.Root, 10, 40, 120, 40).AddComponent<Text>();
    label.SetText("GO");
    label.FontSize = 40;
    // Pushes the glyphs to the left end of the label, under the image called Over, which spans x
    // 10 to 40. Aside starts at 150, beyond the label's right edge at 130.
    label.Alignment = Text::TextAnchor::MiddleLeft;
    screen.AddImage("Over", screen.Root, 10, 40, 30, 40, kYellow);
    screen.AddImage("Aside", screen.Root, 150, 40, 30, 40, Rgba::Green());
    pixels = screen.Draw();
    // One draw for the first five images together with Aside, one for the text, one for Over. The
    // count covers the latest frame alone, or the earlier draw would make it 4.
    EXPECT_EQ(gl->Backend().Stats().DrawCalls, 3);
    expectNear(pixels->GetPixel(25, 60), kYellow, "the image over the text");
    expectNear(pixels->GetPixel(165, 60), Rgba::Green(), "the image beside it");
}

TEST(CanvasRenderer, TextInkSitsWhereItsAlignmentPutsIt) {
    struct Case {
        Text::TextAnchor Anchor;
        const char* Name;
        float CentreX, CentreY; // of the ink, as fractions of the rectangle
    } cases[] = {
        {Text::TextAnchor::UpperLeft, "upper left", 0.2f, 0.8f},
        {Text::TextAnchor::MiddleCenter, "middle centre", 0.5f, 0.5f},
        {Text::TextAnchor::LowerRight, "lower right", 0.8f, 0.2f},
    };
    for (const Case& c : cases) {
        OPEN_GL_OR_LEAVE(gl);
        Screen screen(*gl);
        Text& text = RectAt(screen.S, "Label", screen.Root, 0, 0, kWidth, kHeight).AddComponent<Text>();
        // An H is symmetric in both directions and has no descender, so the mean position of the
        // ink is the middle of the word.
        text.SetText("HHH");
        text.FontSize = 30;
        text.Color = kYellow;
        text.Alignment = c.Anchor;
        const auto pixels = screen.Draw();
        ASSERT_TRUE(pixels);
        float sumX = 0, sumY = 0;
        int ink = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgba p = pixels->GetPixel(x, y);
                if (p.r < 0.9f || p.g < 0.9f) continue; // anti-aliased edges blend with the background
                sumX += static_cast<float>(x);
                sumY += static_cast<float>(y);
                ++ink;
            }
        // Guards the divisions below against a count of zero and keeps a few stray pixels from
        // passing as text.
        ASSERT_GT(ink, 100) << c.Name;
        // The tolerance is wide because the expected centres are rough: upper left accepts a mean
        // between 0.08 and 0.32 of the width. That still keeps the three anchors apart.
        EXPECT_NEAR(sumX / static_cast<float>(ink) / kWidth, c.CentreX, 0.12f) << c.Name;
        EXPECT_NEAR(sumY / static_cast<float>(ink) / kHeight, c.CentreY, 0.12f) << c.Name;
    }
}

TEST(CanvasRenderer, RawImagesShowTexturesAndWhatCamerasDrewIntoTheirTargets) {
    OPEN_GL_OR_LEAVE(gl);
    Screen screen(*gl);
    Camera& preview = screen.S.CreateObject("Preview").AddComponent<Camera>();
    preview.IsMain = false;
    preview.Depth = -1;
    // The preview camera gets no object to show, so its clear colour alone marks the pixels that
    // came from its target.
    preview.ClearColor = Rgba::Green();
    preview.TargetTexture = std::make_shared<RenderTexture>(RenderTextureDesc{32, 32});
    RectAt(screen.S, "Target", screen.Root, 10, 10, 80, 80)
        .AddComponent<RawImage>()
        .SetTexture(preview.TargetTexture);
    auto yellow = std::make_shared<Texture2D>(2, 2);
    yellow->Fill(kYellow);
    yellow->Apply();
    RawImage& picture = RectAt(screen.S, "Picture", screen.Root, 110, 10, 80, 80).AddComponent<RawImage>();
    picture.SetTexture(yellow);
    picture.Color = Rgba::Red(); // tints it

    const auto pixels = screen.Draw();
    ASSERT_TRUE(pixels);
    expectNear(pixels->GetPixel(50, 50), Rgba::Green(), "the render target");
    // The tint multiplies each channel: yellow (1, 1, 0) times red (1, 0, 0) gives (1, 0, 0). An
    // untinted picture would be yellow here.
    expectNear(pixels->GetPixel(150, 50), Rgba::Red(), "the tinted texture");
    // The first image ends at x 90 and the second starts at 110.
    expectNear(pixels->GetPixel(100, 50), kBackground, "between them");
}

TEST(CanvasRenderer, ASpriteShowsOnlyItsRectangleOfTheTexture) {
    OPEN_GL_OR_LEAVE(gl);
    Screen screen(*gl);
    // Four columns: red, green, blue, yellow.
    auto sheet = std::make_shared<Texture2D>(4, 1);
    // Linear filtering would blend neighbouring columns when so few texels are stretched over 160
    // pixels, and the samples would no longer be pure colours.
    sheet->Filter = FilterMode::Point;
    const Rgba columns[] = {Rgba::Red(), Rgba::Green(), kBlue, kYellow};
    for (int x = 0; x < 4; ++x)
        sheet->SetPixel(x, 0, columns[x]);
    sheet->Apply();
    auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(sheet));
    // In texels of the sheet: columns 1 and 2. Stretched over 160 pixels each takes 80, so green
    // covers x 20 to 100 and blue 100 to 180.
    sprite->RectPosition = {1, 0};
    sprite->RectSize = {2, 1}; // green and blue
    // White leaves the texture's colours as they are.
    Image& image = screen.AddImage("Sprite", screen.Root, 20, 20, 160, 60, Rgba::White());
    image.SetSprite(sprite);

    auto pixels = screen.Draw();
    ASSERT_TRUE(pixels);
    expectNear(pixels->GetPixel(40, 50), Rgba::Green(), "left half of the sprite");
    expectNear(pixels->GetPixel(160, 50), kBlue, "right half of the sprite");

    // Filled, the cut keeps the sprite's texels where they were.
    image.Type = Image::ImageType::Filled;
    // Three quarters of 160 is 120, so the image now ends at x 140. The border between green and
    // blue stays at 100, which leaves x 120 blue and x 160 background.
    image.SetFillAmount(0.75f);
    pixels = screen.Draw();
    expectNear(pixels->GetPixel(40, 50), Rgba::Green(), "filled, left");
    expectNear(pixels->GetPixel(120, 50), kBlue, "filled, third quarter");
    expectNear(pixels->GetPixel(160, 50), kBackground, "filled, last quarter");
}

TEST(CanvasRenderer, AClipViewportKeepsTheDrawingOfWhatLiesBelowItInsideItsRectangle) {
    OPEN_GL_OR_LEAVE(gl);
    Screen screen(*gl);
    // A 60 x 40 viewport at (20, 20) over a yellow image three times its size; a viewport inside it reaches
    // out of it on the right, with a red image filling it; a blue image after both is not clipped.
    SceneObject& view = RectAt(screen.S, "View", screen.Root, 20, 20, 60, 40);
    view.AddComponent<ClipViewport>();
    // Placed relative to the viewport, so it spans x 10 to 170 and y 10 to 70 and would spill over
    // all four sides if it were not clipped.
    screen.AddImage("Wide", view.GetNode(), -10, -10, 160, 60, kYellow);
    // Lands at (50, 30) and reaches to (110, 90). Only the part shared with the outer viewport, x
    // 50 to 80 and y 30 to 60, may show.
    SceneObject& inner = RectAt(screen.S, "Inner", view.GetNode(), 30, 10, 60, 60);
    inner.AddComponent<ClipViewport>();
    screen.AddImage("Fill", inner.GetNode(), -20, -20, 100, 100, Rgba::Red());
    // Lies outside both viewports and is drawn after them, so it would vanish if their clip stayed
    // in force for later elements.
    screen.AddImage("After", screen.Root, 150, 70, 30, 20, kBlue);
    const auto pixels = screen.Draw();
    ASSERT_TRUE(pixels);
    // The clip includes its low edges and excludes its high ones: pixel 20 shows and 19 does not,
    // row 59 shows and row 60 does not. Each background probe below lies under an image that would
    // colour it without the clip.
    const struct {
        int X, Y;
        Rgba Colour;
        const char* What;
    } probes[] = {
        {20, 20, kYellow, "the viewport's first pixel"},
        {49, 59, kYellow, "its last row, left of the inner viewport"},
        {15, 15, kBackground, "the image below and left of the viewport"},
        {19, 40, kBackground, "just left of it"},
        {40, 60, kBackground, "just above it"},
        {120, 30, kBackground, "the image right of it"},
        {50, 30, Rgba::Red(), "the inner viewport's first pixel"},
        {79, 59, Rgba::Red(), "the overlap's last pixel"},
        {85, 50, kBackground, "the inner viewport outside the outer one"},
        {50, 25, kYellow, "below the inner viewport"},
        {165, 80, kBlue, "a later image, unclipped"},
    };
    for (const auto& p : probes)
        expectNear(pixels->GetPixel(p.X, p.Y), p.Colour, p.What);
}

} // namespace
