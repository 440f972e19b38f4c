#include "anim/AutoHide.h"
#include "anim/BlinOutArea.h"
#include "anim/Frame.h"
#include "anim/FrameAnim.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Sprites = std::vector<std::shared_ptr<const Sprite>>;

/// Sprites "s0".."s<n-1>", sprite i being (10 + i) pixels square.
Sprites sprites(int n) {
    Sprites out;
    for (int i = 0; i < n; ++i) {
        Sprite s;
        s.Name = "s" + std::to_string(i);
        // Sizes differ from sprite to sprite, so the image's size shows whose native size was
        // applied: 10 for s0, 13 for s3.
        s.RectSize = {10.0f + static_cast<float>(i), 10.0f + static_cast<float>(i)};
        out.push_back(std::make_shared<const Sprite>(s));
    }
    return out;
}

// An image without a sprite gives a readable name, so a failed check prints it instead of
// dereferencing null.
std::string shown(const Image& image) {
    return image.GetSprite() ? image.GetSprite()->Name : "<none>";
}

class FlipBooks : public ::testing::Test {
protected:
    /// A UI object with an image; `add` puts the flip-book on it before its creation callbacks run.
    template <class T> T& flipBook(const Sprites& frames) {
        // The batch holds the creation callbacks back until this function returns, by which time
        // the sprite list is filled.
        Scene::Batch batch(run.scene());
        SceneObject& o = run.scene().CreateUIObject("Book");
        // Points at the newest book's image. After a test destroys a book, the pointer must not be
        // used until the next call here.
        image = &o.AddComponent<Image>();
        T& book = o.template AddComponent<T>();
        // The two classes keep their sprites under different member names.
        if constexpr (std::is_same_v<T, FrameAnim>)
            book.Sprites = frames;
        else
            book.Frames = frames;
        return book;
    }
    SceneRunner run;
    Image* image = nullptr;
};

TEST_F(FlipBooks, FrameAnimShowsEntryZeroAtCreationAndWaitsForPlay) {
    FrameAnim& book = flipBook<FrameAnim>(sprites(4));
    EXPECT_EQ(shown(*image), "s0");
    EXPECT_EQ(image->GetUINode()->SizeDelta, Vec2(10, 10)); // native size
    run.Frames(30, 0.05f);
    EXPECT_EQ(shown(*image), "s0");
    EXPECT_FALSE(book.IsPlaying());
}

TEST_F(FlipBooks, FrameAnimPlayKeepsTheShownSpriteForOneFrameTimeThenGoesOnFromEntryOne) {
    // Frame time counts: at half speed, frames twice as long show the same.
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        run.scene().GetClock().SetTimeScale(scale);
        FrameAnim& book = flipBook<FrameAnim>(sprites(4));
        book.TimePerFrame = 0.1f;
        image->SetSprite(book.Sprites[3]);
        book.Play();
        std::vector<std::string> seen;
        for (int i = 0; i < 10; ++i) {
            run.Frames(1, 0.05f / scale);
            seen.push_back(shown(*image));
        }
        // The test comes before the time is added: the first advance is on the third frame of 0.05 s.
        EXPECT_EQ(seen,
                  (std::vector<std::string>{"s3", "s3", "s1", "s1", "s2", "s2", "s3", "s3", "s0", "s0"}));
        EXPECT_EQ(image->GetUINode()->SizeDelta, Vec2(10, 10));
        book.Stop();
        run.Frames(10, 0.05f);
        EXPECT_EQ(shown(*image), "s0");
        run.scene().DestroyImmediate(book.GetSceneObject());
    }
}

TEST_F(FlipBooks, FrameHoldsTheLastEntryWithoutLoopAndStartsAgainWithIt) {
    struct Case {
        bool Loop;
        std::vector<std::string> Seen;
        float TimeScale = 1; // frames of 0.1 s of frame time whatever it is (at 2, of 0.05 s of the clock)
    };
    for (const Case& c : {Case{false, {"s1", "s2", "s2", "s2"}}, Case{true, {"s1", "s2", "s0", "s1"}},
                          Case{true, {"s1", "s2", "s0", "s1"}, 2}}) {
        SCOPED_TRACE(testing::Message() << c.Loop << " at " << c.TimeScale);
        run.scene().GetClock().SetTimeScale(c.TimeScale);
        Frame& book = flipBook<Frame>(sprites(3));
        book.FramePerSecond = 10;
        book.Loop = c.Loop;
        run.Frames(1, 0.0f); // Start shows entry 0
        EXPECT_EQ(shown(*image), "s0");
        std::vector<std::string> seen;
        for (int i = 0; i < 4; ++i) {
            run.Frames(1, 0.1f / c.TimeScale);
            seen.push_back(shown(*image));
        }
        EXPECT_EQ(seen, c.Seen);
        EXPECT_EQ(book.Index(), c.Loop ? 1 : 2);
        run.scene().DestroyImmediate(book.GetSceneObject());
    }
}

TEST_F(FlipBooks, FrameAdvancesOneEntryOnALongFrameAndCarriesTheRestOver) {
    // Eight entries leave room for a jump: skipping ahead by all four whole intervals would show
    // as index 4 rather than 1.
    Frame& book = flipBook<Frame>(sprites(8));
    run.Frames(1, 0.0f);
    run.Frames(1, 0.2f); // 4.8 intervals at 24 per second: one advance
    EXPECT_EQ(book.Index(), 1);
    run.Frames(1, 0.0f); // the carried time alone is still past an interval
    EXPECT_EQ(book.Index(), 2);
}

TEST_F(FlipBooks, EmptyListsAndRatesOfZeroOrLessNeitherCrashNorStick) {
    const auto before = sprites(1)[0];
    {
        FrameAnim& book = flipBook<FrameAnim>({});
        // Put there by hand, since an empty list has nothing to show; the book must leave it in
        // place.
        image->SetSprite(before);
        book.Play();
        run.Frames(10, 0.05f);
        EXPECT_EQ(shown(*image), "s0");
        run.scene().DestroyImmediate(book.GetSceneObject());
    }
    for (float rate : {0.0f, -1.0f}) {
        SCOPED_TRACE(rate);
        FrameAnim& book = flipBook<FrameAnim>(sprites(3));
        book.TimePerFrame = rate;
        book.Play();
        // With no time to wait the index goes 1, 2 and round to 0 in three frames, then to 1 on
        // the fourth.
        run.Frames(3, 0.05f); // one sprite per rendered frame
        EXPECT_EQ(book.Index(), 0);
        run.Frames(1, 0.05f);
        EXPECT_EQ(book.Index(), 1);
        run.scene().DestroyImmediate(book.GetSceneObject());
    }
    // Wrapping and holding the last entry are separate paths, and an empty list has no valid index
    // for either.
    for (bool loop : {false, true}) {
        Frame& book = flipBook<Frame>({});
        book.Loop = loop;
        image->SetSprite(before);
        run.Frames(10, 0.1f);
        EXPECT_EQ(shown(*image), "s0");
        run.scene().DestroyImmediate(book.GetSceneObject());
    }
    // For Frame a rate of 0 or less means standing still, unlike FrameAnim, where a time of 0 or
    // less advances on each frame.
    for (float fps : {0.0f, -5.0f}) {
        SCOPED_TRACE(fps);
        Frame& book = flipBook<Frame>(sprites(3));
        book.FramePerSecond = fps;
        run.Frames(10, 0.1f);
        EXPECT_EQ(shown(*image), "s0");
        run.scene().DestroyImmediate(book.GetSceneObject());
    }
}

TEST(AutoHide, GoesAfterItsRealTimeDelayWhileTheGameIsPausedAndEachEnablingRestartsIt) {
    SceneRunner run;
    SceneObject& o = run.scene().CreateObject("Popup");
    o.AddComponent<AutoHide>().HideTime = 1.0f;
    Handle<SceneObject> alive(&o);
    // Stops scaled time, so only a delay counted in real time can run out.
    run.scene().GetClock().SetTimeScale(0);
    run.Frames(30, 0.025f); // 0.75 s
    o.SetActive(false);
    o.SetActive(true);
    // 1.5 s have passed since creation, so a delay that ignored the enabling would have ended by
    // now.
    run.Frames(30, 0.025f); // 0.75 s since the enabling: a full second again
    EXPECT_TRUE(alive.IsAlive());
    // Another 0.3 s brings the time since the enabling to 1.05 s. The dead handle shows that the
    // object was destroyed, not merely switched off.
    run.Frames(12, 0.025f);
    EXPECT_FALSE(alive.IsAlive());
}

TEST(BlinOutArea, FadesToHalfAndBackWithinOneStepOfEitherEnd) {
    // The step is the frame time at the end it turned at, kept until the other end: with frames of two
    // lengths every frame of a fall or a rise still moves the alpha by the same amount.
    struct Case {
        const char* Name;
        float TimeScale;
        std::vector<float> Frames; // seconds of the clock, repeated
    } cases[] = {
        {"steady frames", 1, {0.03f}},
        {"frames of two lengths at half speed", 0.5f, {0.06f, 0.12f, 0.12f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SceneRunner run;
        run.scene().GetClock().SetTimeScale(c.TimeScale);
        SceneObject& o = run.scene().CreateUIObject("Area");
        Image& img = o.AddComponent<Image>();
        img.Color = {0.2f, 0.4f, 0.6f, 0.3f};
        auto& blink = o.AddComponent<BlinOutArea>();
        blink.Img = Handle<Image>(&img);
        blink.Speed = 1.0f;
        const auto seconds = [&](int i) { return c.Frames[static_cast<size_t>(i) % c.Frames.size()]; };
        run.Frames(1, seconds(0));
        const float firstStep = 1.0f * seconds(0) * c.TimeScale;
        EXPECT_NEAR(img.Color.a, 1 - firstStep, 1e-6f)
            << "the first step is of the first frame's scaled time";
        float largest = 0;
        for (const float f : c.Frames)
            largest = std::max(largest, f * c.TimeScale);
        float low = 1, high = 0;
        int turns = 0;
        float last = img.Color.a;
        float change = firstStep; // the change of the last frame
        for (int i = 1; i < 200; ++i) {
            run.Frames(1, seconds(i));
            const float a = img.Color.a;
            const float now = last - a;
            low = std::min(low, a);
            high = std::max(high, a);
            if ((now > 0) != (change > 0))
                ++turns; // turned at an end: a new step
            else
                EXPECT_NEAR(now, change, 1e-5f) << "frame " << i << ": the step changed between the ends";
            change = now;
            last = a;
        }
        EXPECT_GE(low, 0.5f - largest - 1e-5f);
        EXPECT_LT(low, 0.5f);
        EXPECT_LE(high, 1.0f + largest + 1e-5f);
        EXPECT_GE(turns, 6);
        EXPECT_EQ(img.Color.r, 0.2f); // only alpha moves
    }
}

TEST(BlinOutArea, StartsOpaqueAndAMissingImageIsOneContentError) {
    LogCapture log;
    SceneRunner run;
    SceneObject& o = run.scene().CreateUIObject("Area");
    Image& img = o.AddComponent<Image>();
    img.Color.a = 0.2f;
    o.AddComponent<BlinOutArea>().Img = Handle<Image>(&img);
    run.Frames(1);
    // Up from 0.2 after a single frame; the margin below 1 allows for fading that has already
    // begun.
    EXPECT_GT(img.Color.a, 0.9f);
    SceneObject& bare = run.scene().CreateUIObject("Bare");
    bare.AddComponent<BlinOutArea>().Speed = 1;
    // Several frames, so an error repeated per frame would make the list longer than one.
    run.Frames(5);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"BlinOutArea on 'Bare': Img is not set; nothing blinks"}));
}

} // namespace
