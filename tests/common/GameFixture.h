#pragma once
// A headless game scene on the fixture assets: fixed 1/60 s frames, scripted pointer, captured log.

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <string>

class PlayerMove;
class SceneObject;

class GameFixture : public ::testing::Test {
public:
    static constexpr uint32_t kSeed = 7;

    GameFixture();

    Scene& scene() { return mRun.scene(); }
    void Frames(int count) { mRun.Frames(count); }
    /// Runs frames until `done` holds or `limit` frames have passed; returns whether it held.
    template <class F> bool RunUntil(F done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            mRun.Frames(1);
        }
        return done();
    }

    /// An instance of a fixture template at the scene root.
    SceneObject& Spawn(const std::string& path);
    std::shared_ptr<ObjectTemplate> Template(const std::string& path);
    /// The PlayerMove of the figure at `path` below `root`.
    PlayerMove& Figure(SceneObject& root, const std::string& path);

    // Pointer, in screen pixels; takes effect at the next frame.
    void Hold(float x, float y = 300) { Input::Current().FeedPointer(true, {x, y}); }
    void Release() { Input::Current().FeedPointer(false, Input::Current().FedPosition()); }
    /// Presses and releases over the centre of `node`'s screen rectangle, one frame each.
    void Click(Node& node);

private:
    /// Opens the sound output before the capture starts: how it opens (which driver, or none) is logged
    /// once and depends on the machine, so it must not land among the lines a test asserts.
    struct AudioOpenedFirst {
        AudioOpenedFirst();
    } mAudioOpenedFirst;

public:
    LogCapture mLog;
    SceneRunner mRun{kSeed};
};
