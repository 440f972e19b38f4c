// The short-lived looks of the game: a splat that fades from the floor, a muzzle flash that shrinks away, a
// hit flash that a hail of shots cannot hold lit.

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/FadeAway.h"
#include "game/actors/HitFlash.h"
#include "game/actors/MuzzleFlash.h"
#include "tests/common/GameFixture.h"

namespace {

class EffectsTest : public GameFixture {
protected:
    // Each object gets a Material of its own, so a fade on one cannot change the look of another.
    SceneObject& Drawn(const char* name) {
        SceneObject& o = scene().CreateObject(name);
        o.AddComponent<MeshFilter>().Shape = MeshShape::Sphere;
        o.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>(Shader::Find("Flat")));
        return o;
    }
    static float Alpha(SceneObject& o) {
        return o.GetComponent<MeshRenderer>()->GetMaterial()->GetColor("_Color").a;
    }
    static bool Draws(SceneObject& o) { return o.GetComponent<MeshRenderer>()->Enabled(); }
};

TEST_F(EffectsTest, ASplatHoldsThenFadesOverItsDurationAndStopsDrawing) {
    SceneObject& splat = Drawn("Splat");
    FadeAway& fade = splat.AddComponent<FadeAway>();
    fade.Delay = 1.0f;
    fade.Duration = 2.0f;
    struct Case {
        float At; // seconds since it appeared
        float Alpha;
    };
    // Alpha stays 1 through the Delay, then falls evenly: at 2 s it is 1 - (2 - 1) / 2 = 0.5, at
    // 2.5 s 0.25.
    const Case cases[] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {2.0f, 0.5f}, {2.5f, 0.25f}};
    float now = 0;
    for (const Case& c : cases) {
        // Times are absolute, so only the gap since the last check is run: 30, 30, 60, then 30
        // frames. Rounding keeps a gap such as 29.999 from losing a frame.
        Frames(static_cast<int>(std::lround((c.At - now) * 60)));
        now = c.At;
        EXPECT_NEAR(Alpha(splat), c.Alpha, 0.02f) << c.At << " s";
        EXPECT_TRUE(Draws(splat));
    }
    // From 2.5 s, 30 frames reach the end at 3 s and one more steps past it.
    Frames(31);
    EXPECT_FALSE(Draws(splat)) << "gone after 3 s";
}

TEST_F(EffectsTest, AMuzzleFlashShowsForItsDurationAtEveryShotOfItsPooledShot) {
    SceneObject& shot = scene().CreateObject("Shot");
    SceneObject& flash = Drawn("Flash");
    flash.GetNode().SetParent(&shot.GetNode());
    flash.GetNode().SetLocalScale({0.3f, 0.3f, 0.3f});
    flash.AddComponent<MuzzleFlash>().Duration = 0.05f;
    for (int shotNumber = 0; shotNumber < 2; ++shotNumber) {
        Frames(1);
        EXPECT_TRUE(Draws(flash)) << "shot " << shotNumber;
        EXPECT_LT(flash.GetNode().LocalScale().x, 0.3f) << "shrinking";
        // Duration is 3 frames long, so the 4 frames run since the shot appeared are past its end.
        Frames(3);
        EXPECT_FALSE(Draws(flash));
        shot.SetActive(false); // back to its pool, and out again
        shot.SetActive(true);
        // No frame runs between the activation and these checks: the flash must be back at full
        // scale at once, not at the next update.
        EXPECT_TRUE(Draws(flash));
        EXPECT_FLOAT_EQ(flash.GetNode().LocalScale().x, 0.3f);
    }
}

TEST_F(EffectsTest, AHitFlashIsShortAndBrightAndAHailOfHitsLightsItOnceAQuarterSecond) {
    SceneObject& target = Drawn("Target");
    const Rgba own{0.4f, 0.1f, 0.5f, 1};
    target.GetComponent<MeshRenderer>()->GetSharedMaterial()->SetColor("_Color", own);
    HitFlash& flash = target.AddComponent<HitFlash>();
    flash.Duration = 0.06f;
    flash.Strength = 0.85f;
    flash.Cooldown = 0.25f;
    Frames(1);
    const auto shown = [&] { return target.GetComponent<MeshRenderer>()->GetMaterial()->GetColor("_Color"); };
    std::vector<int> starts;
    int lit = 0;
    bool wasLit = false;
    for (int frame = 0; frame < 120; ++frame) { // two seconds of a hit every frame
        flash.Flash();
        const bool isLit = shown() != own;
        if (isLit && !wasLit) starts.push_back(frame);
        if (isLit) {
            EXPECT_GT(shown().g, 0.8f) << "near white, frame " << frame;
        }
        lit += isLit ? 1 : 0;
        wasLit = isLit;
        Frames(1);
    }
    ASSERT_EQ(starts.size(), 8u);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], 15) << "flash " << i;
    EXPECT_EQ(lit, 8 * 4) << "each lasts 0.06 s: four frames";
    // Once the hail ends, a lone hit after the rest flashes at once, and a disabled target is its own again.
    Frames(20);
    flash.Flash();
    EXPECT_NE(shown(), own);
    flash.SetEnabled(false);
    EXPECT_EQ(shown(), own);
}

} // namespace
