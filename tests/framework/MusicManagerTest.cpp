/*
 * Runs the MusicManager through stepped scene time and checks which clips its audio sources end up
 * playing. Tests call the manager, let frames pass, then read back the music source, the objects
 * under the sound root and the device's voices. Each test gets its own scene from the fixture,
 * while the audio device is reached as a shared instance and is silenced first. Many checks hang
 * on clip lengths set against frame counts, so changing a clip or the frame step can break them.
 */
#include "framework/MusicManager.h"

#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// An exact binary fraction, so due times fall on frame boundaries.
constexpr float Frame = 0.125f;

// Members are built before the constructor body, so the scene already exists when the device is
// silenced.
class MusicManagerTest : public testing::Test {
protected:
    // PlayingCount() is compared in some tests, so voices still sounding from an earlier test must
    // not be counted.
    MusicManagerTest() { AudioDevice::Instance().StopAll(); }

    // Advances the fixture's own scene by count times 0.125 s, so frames(8) is one second.
    void frames(int count) { mRunner.Frames(count, Frame); }
    [[nodiscard]] float now() { return mRunner.scene().GetClock().RealTime(); }

    /// Names of the sound objects under "SoundAudios", in order.
    [[nodiscard]] std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        // A destroyed object can still hang under the root for a while, so it is left out of the
        // list.
        for (const Node* child : MusicManager::Instance().SoundRoot().Children())
            if (!child->Owner().IsDestroying()) names.push_back(child->Owner().Name());
        return names;
    }
    // Counts every child, even one being destroyed that sounds() leaves out, so the two indexes
    // agree only when no such child is present. The index must exist, as nothing is checked here.
    [[nodiscard]] AudioSource& sound(size_t index) const {
        return *MusicManager::Instance().SoundRoot().Child(index).Owner().GetComponent<AudioSource>();
    }

    SceneRunner mRunner;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(MusicManagerTest, HolderObjectsSurviveLevelUnloads) {
    MusicManager& manager = MusicManager::Instance();
    EXPECT_EQ(&manager, &MusicManager::Instance());
    EXPECT_TRUE(manager.BGMAudioSource().Loop());
    EXPECT_EQ(manager.BGMAudioSource().GetSceneObject().Name(), "BGMAudios");
    EXPECT_EQ(manager.SoundRoot().Name(), "SoundAudios");

    frames(1);
    // The unload must spare both holders, or the manager would be left without its sources on the
    // next level.
    mRunner.scene().UnloadAll();
    frames(1);
    EXPECT_NE(mRunner.scene().Find("BGMAudios"), nullptr);
    EXPECT_NE(mRunner.scene().Find("SoundAudios"), nullptr);
}

TEST_F(MusicManagerTest, MusicSwitchDecidesWhetherMusicPlays) {
    MusicManager& manager = MusicManager::Instance();
    AudioSource& music = manager.BGMAudioSource();

    manager.ActiveBGM(false); // nothing plays: only the switch changes
    EXPECT_FALSE(manager.BGMActive());
    EXPECT_FALSE(music.IsPlaying());

    manager.PlayBGM("Music"); // switched off: the clip is only set
    ASSERT_NE(music.Clip(), nullptr);
    EXPECT_EQ(music.Clip()->Name(), "Audios/Music");
    EXPECT_FALSE(music.IsPlaying());

    frames(4);
    manager.ActiveBGM(true);
    EXPECT_TRUE(music.IsPlaying());
    // A restart gives the source another voice, so comparing voices shows a restart that
    // IsPlaying() alone cannot, being true before and after.
    const auto first = music.Voice();
    frames(200); // 25 s: longer than the clip, and it loops
    EXPECT_TRUE(music.IsPlaying());

    manager.ActiveBGM(true); // on again while playing: from the start
    EXPECT_NE(music.Voice(), first);

    // Switching off stops the music at once, unlike the sound switch, which leaves running sounds
    // alone.
    manager.ActiveBGM(false);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_NE(music.Clip(), nullptr) << "the clip stays for switching on again";
}

TEST_F(MusicManagerTest, PlayBGMReplacesAndRestartsTheMusic) {
    MusicManager& manager = MusicManager::Instance();
    AudioSource& music = manager.BGMAudioSource();
    manager.PlayBGM("Music");
    const auto first = music.Voice();
    frames(8);
    manager.PlayBGM("Music");
    EXPECT_NE(music.Voice(), first) << "the same clip starts over";
    manager.PlayBGM("Win");
    EXPECT_EQ(music.Clip()->Name(), "Audios/Win");
    frames(40); // 5 s of a 2 s clip
    // The replacement clip has run out twice by now, so it plays only because looping belongs to
    // the source and outlasts a change of clip.
    EXPECT_TRUE(music.IsPlaying());

    manager.StopBGM();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.Clip()->Name(), "Audios/Win");
}

TEST_F(MusicManagerTest, MissingMusicClipLeavesTheSourceEmpty) {
    LogCapture log;
    MusicManager& manager = MusicManager::Instance();
    manager.PlayBGM("Music");
    // A failed load must also clear the clip that was playing, or the old tune would go on under
    // the new request.
    manager.PlayBGM("NoSuchTune");
    EXPECT_EQ(manager.BGMAudioSource().Clip(), nullptr);
    EXPECT_FALSE(manager.BGMAudioSource().IsPlaying());
    // The switch finds no clip to start here and must cope with that.
    manager.ActiveBGM(true);
    EXPECT_FALSE(manager.BGMAudioSource().IsPlaying());
    EXPECT_TRUE(log.Contains("Audios/NoSuchTune")) << "the error names the clip's path";
}

TEST_F(MusicManagerTest, AOneShotSourceIsReusedOnceItsClipIsOver) {
    // Both entry points share one pool and must reuse it alike, so the same steps run for each.
    const struct {
        const char* What;
        std::function<void()> Play;
    } cases[] = {
        {"PlaySound", [] { MusicManager::Instance().PlaySound("Win"); }},
        {"PlayButtonSound",
         [] {
             MusicManager::Instance().PlayButtonSound(
                 ResourceStore::Current().Load<const AudioClip>("Audios/Win"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // While this runner lives, the manager and sounds() refer to its scene. Time must pass
        // through runner.Frames, since the fixture's frames() would advance the outer scene
        // instead.
        SceneRunner runner; // a scene, and so a manager and a pool, of its own
        c.Play();
        ASSERT_EQ(sounds(), Names{"Win"}); // the 2-second clip; the object takes the clip's name
        AudioSource& win = sound(0);
        EXPECT_TRUE(win.IsPlaying());
        // 15 frames are 1.875 s, one frame short of the clip's 2 s, so the source is still busy.
        runner.Frames(15, Frame);
        EXPECT_TRUE(win.IsPlaying());
        MusicManager::Instance().PlaySound("Hit"); // the first source is busy: a second one
        EXPECT_EQ(sounds(), (Names{"Win", "Hit"}));
        runner.Frames(1, Frame); // 2 s: Win is over, its object stays for the next sound
        EXPECT_FALSE(win.IsPlaying());
        MusicManager::Instance().PlaySound("Death");
        EXPECT_EQ(sounds(), (Names{"Death", "Hit"}));
        // The same address shows that the component itself was reused, not replaced by a new one
        // in the same place.
        EXPECT_EQ(&sound(0), &win);
        EXPECT_TRUE(win.IsPlaying());
        EXPECT_EQ(win.Clip()->Name(), "Audios/Death");
    }
}

TEST_F(MusicManagerTest, WithEverySourceBusyTheSoundStartedLongestAgoGivesWay) {
    MusicManager& manager = MusicManager::Instance();
    manager.PlaySound("Hit"); // 0.38 s, on the first source
    // Starts at 1 because Hit already holds a source, so the pool is exactly full afterwards.
    for (size_t i = 1; i < MusicManager::kMaxOneShots; ++i)
        manager.PlaySound("Win"); // 2 s each
    frames(4);                    // 0.5 s: Hit is over, every Win plays on
    manager.PlaySound("Death");   // takes Hit's finished source, which is now the newest
    ASSERT_EQ(sounds().size(), MusicManager::kMaxOneShots);
    EXPECT_EQ(sounds().front(), "Death");
    // Taken while every source is busy. Cutting one voice off and starting another must leave this
    // count as it was.
    const size_t voices = AudioDevice::Instance().PlayingCount();

    // Source 0 started Death at 0.5 s and the others started Win at 0 s. The choice must go by
    // start time: taking the first child would cut off Death. The Wins all started together, and
    // the first of them gives way.
    manager.PlaySound("Recruit");
    const Names after = sounds();
    EXPECT_EQ(after.size(), MusicManager::kMaxOneShots) << "no source beyond the bound";
    EXPECT_EQ(after[0], "Death");
    EXPECT_EQ(after[1], "Recruit") << "the first Win, started longest ago, is cut off for the newest sound";
    EXPECT_EQ(sound(1).Clip()->Name(), "Audios/Recruit");
    for (size_t i = 0; i < MusicManager::kMaxOneShots; ++i)
        EXPECT_TRUE(sound(i).IsPlaying()) << i;
    EXPECT_EQ(AudioDevice::Instance().PlayingCount(), voices);
}

TEST_F(MusicManagerTest, LoopSoundsAreOnePerNameUntilStopped) {
    MusicManager& manager = MusicManager::Instance();
    manager.PlaySoundLoop("Shot");
    manager.PlaySoundLoop("Hit");
    // The name is already looping, so this call adds no third object.
    manager.PlaySoundLoop("Shot");
    EXPECT_EQ(sounds(), (Names{"Shot", "Hit"}));
    // A one-shot would have ended long before this, so both sources must really be looping.
    frames(80); // 10 s, far past both clips
    EXPECT_TRUE(sound(0).IsPlaying());
    EXPECT_TRUE(sound(1).IsPlaying());

    manager.StopLoopSounds();
    frames(1);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(AudioDevice::Instance().PlayingCount(), 0u);

    // Stopping frees the name, so the same loop can be started again.
    manager.PlaySoundLoop("Shot");
    EXPECT_EQ(sounds(), Names{"Shot"});
    EXPECT_TRUE(sound(0).IsPlaying());
}

TEST_F(MusicManagerTest, SoundSwitchOnlyGatesLaterCalls) {
    MusicManager& manager = MusicManager::Instance();
    manager.PlaySoundLoop("Hit");
    manager.PlaySound("Win");
    manager.ActiveSound(false);
    manager.PlaySound("Shot");
    manager.PlaySoundLoop("Recruit");
    manager.PlayButtonSound(ResourceStore::Current().Load<const AudioClip>("Audios/Button"));
    EXPECT_EQ(sounds(), (Names{"Hit", "Win"})) << "nothing is made while switched off";
    EXPECT_TRUE(sound(0).IsPlaying());
    EXPECT_TRUE(sound(1).IsPlaying());

    manager.StopLoopSounds();  // still stops the loops
    manager.ActiveSound(true); // and restarts nothing
    frames(1);
    // Win started only one frame, 0.125 s, ago and lasts 2 s, so it would be missing only if
    // stopping the loops also stopped one-shots.
    EXPECT_EQ(sounds(), Names{"Win"});
    EXPECT_TRUE(sound(0).IsPlaying());
}

TEST_F(MusicManagerTest, SoundVolumeAppliesToLaterSoundsOnceSet) {
    MusicManager& manager = MusicManager::Instance();
    manager.PlaySound("Shot");
    manager.SetSoundVolume(0.4f);
    manager.PlaySound("Hit");
    manager.PlaySoundLoop("Recruit");
    manager.SetSoundVolume(0.0f);
    manager.PlaySound("Death");
    // No frame passes between the calls, so no source is free for reuse and each sound keeps its
    // own index, matching the expected volumes below.
    ASSERT_EQ(sounds(), (Names{"Shot", "Hit", "Recruit", "Death"}));
    // The last entry shows that 0 counts as a volume that was set, not as a sign to fall back to
    // the default.
    const float expected[] = {1.0f, 0.4f, 0.4f, 0.0f}; // before any call the source's default holds
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(sound(i).Volume(), expected[i]) << sounds()[i];

    manager.PlayBGM("Music");
    manager.SetBGMVolume(0.5f);
    EXPECT_FLOAT_EQ(manager.BGMAudioSource().Volume(), 0.5f);
    // Unlike the sound volume, the music volume must reach the voice that is already playing.
    EXPECT_FLOAT_EQ(AudioDevice::Instance().Volume(manager.BGMAudioSource().Voice()), 0.5f);
}

TEST_F(MusicManagerTest, SoundWithoutAClipLogsThePathAndMakesNothing) {
    LogCapture log;
    MusicManager& manager = MusicManager::Instance();
    manager.PlaySound("NoSuchSound");
    manager.PlayButtonSound(nullptr);
    EXPECT_TRUE(sounds().empty());
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Audios/NoSuchSound"), std::string::npos) << errors[0];
    // Five more seconds show that neither call makes an object late.
    frames(40);
    EXPECT_TRUE(sounds().empty());
}
