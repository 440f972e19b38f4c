// The short-lived looks of the game: a splat that fades from the floor, a muzzle flash that shrinks away.

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/FadeAway.h"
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

} // namespace
