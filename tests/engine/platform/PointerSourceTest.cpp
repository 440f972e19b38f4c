/*
 * Checks how mouse and finger events merge into one stream of held state and position in screen
 * pixels. Each case runs a short series of calls on a fresh source whose callback collects what
 * comes out, then compares the whole list, so a surplus event fails as surely as a missing one.
 * The source has to remember whether the pointer is held and which device holds it.
 */
#include "engine/platform/PointerSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Fed {
    bool Held;
    Vec2 Position;
    friend bool operator==(const Fed&, const Fed&) = default;
};

// Lets a failed comparison print readable states and positions instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Fed& f) {
    return os << (f.Held ? "held" : "up") << " (" << f.Position.x << ", " << f.Position.y << ")";
}

TEST(PointerSource, MouseAndTouchBecomeOnePointerInScreenPixels) {
    using Events = std::function<void(PointerSource&)>;
    struct Case {
        const char* Name;
        Events Run;
        std::vector<Fed> Expected;
    };
    // A 270 x 480 window drawn at 540 x 960 pixels: two pixels per window unit, y flipped.
    const Case cases[] = {
        {"a click flips y and scales to pixels",
         [](PointerSource& p) {
             // x is 10 * 540 / 270 = 20, and y is (480 - 40) * 960 / 480 = 880.
             p.MouseButton(true, {10, 40});
             p.MouseButton(false, {12, 40});
         },
         {{true, {20, 880}}, {false, {24, 880}}}},
        {"the mouse hovers, a repeated button state is dropped",
         [](PointerSource& p) {
             p.MouseMotion({0, 480});
             // The button is already up, so this adds nothing, and neither does the second press
             // below: six calls give four events.
             p.MouseButton(false, {0, 480});
             p.MouseButton(true, {270, 0});
             p.MouseButton(true, {270, 0});
             p.MouseMotion({100, 100});
             p.MouseButton(false, {100, 100});
         },
         {{false, {0, 0}}, {true, {540, 960}}, {true, {200, 760}}, {false, {200, 760}}}},
        {"a finger is normalised from the top left",
         [](PointerSource& p) {
             // Finger positions are fractions of the window: x is 0.25 * 540 = 135, and y is (1 -
             // 0.25) * 960 = 720.
             p.FingerDown(7, {0.25f, 0.25f});
             p.FingerMotion(7, {0.5f, 0.5f});
             p.FingerUp(7, {0.5f, 1.0f});
         },
         {{true, {135, 720}}, {true, {270, 480}}, {false, {270, 0}}}},
        {"a second finger is ignored while the first is down, even after it lifts",
         [](PointerSource& p) {
             p.FingerDown(1, {0, 0});
             p.FingerDown(2, {1, 1});
             p.FingerMotion(2, {0.5f, 0.5f});
             p.FingerUp(2, {0.5f, 0.5f});
             p.FingerUp(1, {0, 0});
             // No finger is down any more. This motion must neither hover, as the mouse does, nor
             // take up the pointer.
             p.FingerMotion(2, {0.5f, 0.5f});
         },
         {{true, {0, 960}}, {false, {0, 960}}}},
        {"the mouse cannot take the pointer from a finger",
         [](PointerSource& p) {
             p.FingerDown(1, {0, 0});
             p.MouseButton(true, {100, 100});
             p.MouseMotion({50, 50});
             p.FingerUp(1, {0, 0});
         },
         {{true, {0, 960}}, {false, {0, 960}}}},
        {"losing focus lets a held pointer go where it was, once",
         [](PointerSource& p) {
             p.MouseButton(true, {10, 10});
             // The release is reported at the last position, (20, 940). The second call and the
             // real button release find the pointer already up and add nothing; the finger half
             // repeats this for touch.
             p.Release();
             p.Release();
             p.MouseButton(false, {10, 10});
             p.FingerDown(3, {0.5f, 0.5f});
             p.Release();
             p.FingerUp(3, {0.5f, 0.5f});
         },
         {{true, {20, 940}}, {false, {20, 940}}, {true, {270, 480}}, {false, {270, 480}}}},
    };
    for (const Case& c : cases) {
        std::vector<Fed> fed;
        // The callback holds a reference to fed, so fed is declared first and outlives the source.
        PointerSource source([&](bool held, Vec2 position) { fed.push_back({held, position}); });
        // Must come before the events, since scaling and flipping need both sizes.
        source.SetWindow({270, 480}, {540, 960});
        c.Run(source);
        EXPECT_EQ(fed, c.Expected) << c.Name;
        EXPECT_FALSE(source.Held()) << c.Name;
    }
}

} // namespace
