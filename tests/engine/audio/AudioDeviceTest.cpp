/*
 * Checks how AudioDevice keeps track of voices: Play returns an id, SetTime moves the device's
 * clock, and IsPlaying, Volume and PlayingCount report what that clock implies. The parameterised
 * tests run on the engine's shared device and on a Null one, and set the time by hand, so the
 * results do not hang on real playback. The plain tests at the end cover opening the output: a
 * driver that fails, a reopen, and a second device while the first holds the mixer.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/AudioFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using Output = AudioDevice::Output;

namespace {

// Every case runs on the engine's device (real mixer channels under the dummy or a real driver) and on a null
// output: whether a voice plays must come out the same.
class AudioDeviceTest : public testing::TestWithParam<Output> {
protected:
    // For Output::Auto the reference binds to the process-wide instance, which may still hold
    // voices and a clock value from an earlier test. Stopping the voices and setting the time to 0
    // gives the same start for both outputs.
    AudioDeviceTest() : mDevice(GetParam() == Output::Auto ? AudioDevice::Instance() : mNull) {
        EXPECT_EQ(mDevice.IsOpen(), GetParam() == Output::Auto) << mDevice.OpenError();
        mDevice.StopAll();
        mDevice.SetTime(0.0);
    }
    // The shared device outlives the fixture, so voices left running would be counted by later
    // tests.
    ~AudioDeviceTest() override { mDevice.StopAll(); }

    // Decoded for the device under test, because whether the clip gets samples depends on that
    // device's output. The frame count follows from the rate: 0.5 s gives 11025 frames.
    std::shared_ptr<const AudioClip> clip(float seconds) {
        const auto frames = static_cast<int>(seconds * 22050.0f);
        auto decoded =
            AudioClip::Decode(mDevice, "Audios/Tone", audio_fixtures::MakeWav(22050, 1, 16, frames));
        EXPECT_TRUE(decoded) << decoded.Error;
        EXPECT_EQ(decoded.Clip->HasSamples(), mDevice.IsOpen());
        return decoded.Clip;
    }

    // Declared before mDevice because members are initialised in declaration order and mDevice may
    // bind to it.
    AudioDevice mNull{Output::Null};
    AudioDevice& mDevice;
};

// Gives the two runs readable suffixes, /Mixer and /Null, instead of index numbers.
std::string outputName(const testing::TestParamInfo<Output>& info) {
    return info.param == Output::Auto ? "Mixer" : "Null";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Outputs, AudioDeviceTest, testing::Values(Output::Auto, Output::Null), outputName);

// The first two voices start at 10.0 and the third at 10.25. With a length of 0.5 s all three play
// at 10.499, two are over at exactly 10.5, and the third is over at 10.75. The end moment itself
// no longer counts as playing.
TEST_P(AudioDeviceTest, OneShotStopsOnceItsLengthHasPassedOnTheClock) {
    const auto tone = clip(0.5f);
    mDevice.SetTime(10.0);
    const auto voice = mDevice.Play(tone, 1.0f, false);
    const auto later = mDevice.Play(tone, 1.0f, false);
    mDevice.SetTime(10.25);
    const auto third = mDevice.Play(tone, 1.0f, false);

    mDevice.SetTime(10.0 + tone->Length() - 0.001);
    EXPECT_TRUE(mDevice.IsPlaying(voice));
    EXPECT_EQ(mDevice.PlayingCount(), 3u);
    mDevice.SetTime(10.0 + tone->Length());
    EXPECT_FALSE(mDevice.IsPlaying(voice));
    EXPECT_FALSE(mDevice.IsPlaying(later));
    EXPECT_TRUE(mDevice.IsPlaying(third));
    mDevice.SetTime(10.25 + tone->Length());
    EXPECT_EQ(mDevice.PlayingCount(), 0u);
}

TEST_P(AudioDeviceTest, VoiceFollowsTheClockNotTheSoundCard) {
    const auto blip = clip(0.02f);
    const auto voice = mDevice.Play(blip, 1.0f, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the output has long finished the samples
    // Setting the unchanged time gives the device a chance to update after the sleep; the voice
    // must survive that, since no clock time has passed.
    mDevice.SetTime(0.0);
    EXPECT_TRUE(mDevice.IsPlaying(voice));
    mDevice.SetTime(0.02);
    EXPECT_FALSE(mDevice.IsPlaying(voice));
}

TEST_P(AudioDeviceTest, StopEndsOnlyThatVoiceAndForgetsIt) {
    const auto tone = clip(0.5f);
    // Started looping and at a volume above zero, so both the stop and the volume of 0 checked
    // below must come from Stop.
    const auto stopped = mDevice.Play(tone, 0.5f, true);
    const auto other = mDevice.Play(tone, 0.5f, false);
    mDevice.Stop(stopped);
    EXPECT_FALSE(mDevice.IsPlaying(stopped));
    EXPECT_EQ(mDevice.Volume(stopped), 0.0f);
    EXPECT_TRUE(mDevice.IsPlaying(other));

    mDevice.Stop(stopped); // twice, and a stale id after new voices took its channel
    const auto next = mDevice.Play(tone, 0.5f, false);
    // The id must stay dead even if the new voice reuses the same channel; otherwise a late Stop
    // would cut off an unrelated sound.
    mDevice.Stop(stopped);
    EXPECT_TRUE(mDevice.IsPlaying(next));
    EXPECT_NE(next, stopped);

    mDevice.StopAll();
    EXPECT_EQ(mDevice.PlayingCount(), 0u);
}

TEST_P(AudioDeviceTest, LoopKeepsPlayingUntilLoopingIsSwitchedOff) {
    const auto tone = clip(0.5f);
    const auto voice = mDevice.Play(tone, 1.0f, true);
    // Moves the clock in 0.05 s steps to 5.0, which is ten full passes of the half-second clip.
    for (int frame = 1; frame <= 100; ++frame)
        mDevice.SetTime(frame * 0.05);
    EXPECT_TRUE(mDevice.IsPlaying(voice));

    // Switched off mid-pass, it finishes the pass it is in (5.0 .. 5.5) and then stops.
    mDevice.SetTime(5.2);
    mDevice.SetLoop(voice, false);
    mDevice.SetTime(5.499);
    EXPECT_TRUE(mDevice.IsPlaying(voice));
    mDevice.SetTime(5.5);
    EXPECT_FALSE(mDevice.IsPlaying(voice));
}

// Covers looping switched on in the starting frame and halfway through. The second voice starts at
// 0.1 and would end at 0.3; looping is set at 0.15, still in time.
TEST_P(AudioDeviceTest, LoopingSwitchedOnAfterStartKeepsTheVoiceGoing) {
    const auto tone = clip(0.2f);
    const auto sameFrame = mDevice.Play(tone, 1.0f, false);
    mDevice.SetLoop(sameFrame, true);
    mDevice.SetTime(0.1);
    const auto midway = mDevice.Play(tone, 1.0f, false);
    mDevice.SetTime(0.15);
    mDevice.SetLoop(midway, true);
    // Starts at frame 4, which is 0.2 s, so that the clock moves on from 0.15 and does not run
    // backwards.
    for (int frame = 4; frame <= 40; ++frame)
        mDevice.SetTime(frame * 0.05);
    EXPECT_TRUE(mDevice.IsPlaying(sameFrame));
    EXPECT_TRUE(mDevice.IsPlaying(midway));

    const auto ended = mDevice.Play(tone, 1.0f, false);
    // The voice began at 2.0 and ended at 2.2. At 2.5 it is over, and SetLoop must not bring it
    // back.
    mDevice.SetTime(2.5);
    mDevice.SetLoop(ended, true); // too late: it is over
    EXPECT_FALSE(mDevice.IsPlaying(ended));
}

// Volumes are held to the range 0 to 1: 1.5 is stored as 1 and -0.2 as 0. A later SetVolume works
// whatever the starting value was.
TEST_P(AudioDeviceTest, VolumeIsStoredClampedAndUpdatable) {
    const auto tone = clip(0.5f);
    const struct {
        float Given;
        float Stored;
    } cases[] = {{0.3f, 0.3f}, {0.0f, 0.0f}, {1.5f, 1.0f}, {-0.2f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given);
        const auto voice = mDevice.Play(tone, c.Given, false);
        EXPECT_FLOAT_EQ(mDevice.Volume(voice), c.Stored);
        mDevice.SetVolume(voice, 0.75f);
        EXPECT_FLOAT_EQ(mDevice.Volume(voice), 0.75f);
        EXPECT_TRUE(mDevice.IsPlaying(voice)) << "a silent voice still plays";
    }
}

TEST_P(AudioDeviceTest, ManyVoicesAllKeepTime) {
    const auto tone = clip(0.5f);
    const auto silentClip = AudioClip::Silent("Audios/Nothing", 0.25f);
    for (int i = 0; i < 40; ++i)
        (void)mDevice.Play(tone, 1.0f, false); // more than the mixer starts with
    // Brings the count to 41. Its length is 0.25 s, so it drops out first and leaves the 40 tones
    // to end together at 0.5.
    const auto placeholder = mDevice.Play(silentClip, 1.0f, false);
    EXPECT_EQ(mDevice.PlayingCount(), 41u);
    mDevice.SetTime(0.25);
    EXPECT_FALSE(mDevice.IsPlaying(placeholder));
    EXPECT_EQ(mDevice.PlayingCount(), 40u);
    mDevice.SetTime(0.5);
    EXPECT_EQ(mDevice.PlayingCount(), 0u);
    EXPECT_FALSE(mDevice.Play(nullptr, 1.0f, false)) << "no clip, no voice";
}

TEST(AudioDevice, FailingDriverFallsBackToTheDummyDriver) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned. After this, previous is
    // used just to tell whether the variable was set.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioDevice& device = AudioDevice::Instance();
    device.Reopen();
    EXPECT_EQ(device.Driver(), "dummy");
    // The reason for the failure stays readable even though the fallback driver was taken.
    EXPECT_FALSE(device.OpenError().empty());
    // Restored before the next Reopen, so that this and later tests use the driver the run was
    // started with. A variable that was not set is removed, not left empty.
    if (previous != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }

    // Clips decoded before a reopen still play: the output format does not change.
    const auto before = AudioClip::Decode(device, "Audios/Tone", audio_fixtures::MakeWav(22050, 1, 16, 2205));
    device.Reopen();
    ASSERT_TRUE(device.IsOpen()) << device.OpenError();
    const auto voice = device.Play(before.Clip, 1.0f, false);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.StopAll();
}

TEST(AudioDevice, OnlyOneDeviceHoldsTheMixerAtATime) {
    AudioDevice& engine = AudioDevice::Instance();
    ASSERT_TRUE(engine.IsOpen()) << engine.OpenError();
    {
        AudioDevice second;
        EXPECT_FALSE(second.IsOpen());
        EXPECT_NE(second.OpenError().find("holds the mixer"), std::string::npos) << second.OpenError();
        const auto voice = second.Play(AudioClip::Silent("Audios/Nothing", 1.0f), 1.0f, false);
        EXPECT_TRUE(second.IsPlaying(voice)) << "a device without output still keeps time";
    }
    // Closing the second left the mixer alone: clips still decode for it.
    const auto decoded = AudioClip::Decode(engine, "Audios/Tone", audio_fixtures::MakeWav(22050, 1, 16, 100));
    ASSERT_TRUE(decoded) << decoded.Error;
    EXPECT_TRUE(decoded.Clip->HasSamples());
}
