/*
 * Drives AudioSource components through whole scene frames and checks what reaches the engine's
 * AudioDevice. The fixture makes a source with a decoded tone and steps the scene with frames(),
 * which is what lets time pass for the sounds. State is read both from the component and from the
 * shared device, through Voice() and PlayingCount(). The last test takes the registry's route
 * instead: it writes fields by name, copies the object and activates the copy.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Fields.h"
#include "tests/common/SceneRunner.h"
#include "tests/engine/audio/AudioFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Frames of an exact binary fraction, so clip ends fall on frame boundaries.
constexpr float Frame = 0.125f;

class AudioSourceTest : public testing::Test {
protected:
    // The device is shared by the whole process, and tests here compare PlayingCount() with exact
    // numbers, so leftovers must go first.
    AudioSourceTest() { AudioDevice::Instance().StopAll(); }

    /// A half-second tone decoded for the engine's device.
    static std::shared_ptr<const AudioClip> tone(float seconds = 0.5f) {
        const auto frames = static_cast<int>(seconds * 22050.0f);
        auto decoded = AudioClip::Decode(AudioDevice::Instance(), "Audios/Tone",
                                         audio_fixtures::MakeWav(22050, 1, 16, frames));
        EXPECT_TRUE(decoded) << decoded.Error;
        return decoded.Clip;
    }

    // The returned component belongs to the scene in mRunner, so the reference is good while its
    // object exists. A null clip is allowed.
    AudioSource& source(std::shared_ptr<const AudioClip> clip) {
        auto& made = mRunner.scene().CreateObject("Sound").AddComponent<AudioSource>();
        made.SetClip(std::move(clip));
        return made;
    }

    // Four frames of 0.125 s make the default half-second tone, so it still plays after three and
    // is over after four.
    void frames(int count) { mRunner.Frames(count, Frame); }

    SceneRunner mRunner;
};

} // namespace

TEST_F(AudioSourceTest, OneShotPlaysForItsClipLengthOfRealTime) {
    AudioSource& sound = source(tone());
    sound.Play();
    // With the time scale at 0 game time stands still, so a sound that ends on schedule must be
    // following real time.
    mRunner.scene().GetClock().SetTimeScale(0.0f); // a paused game does not hold sounds back
    frames(3);
    EXPECT_TRUE(sound.IsPlaying());
    frames(1);
    EXPECT_FALSE(sound.IsPlaying());

    frames(4); // played later, it ends its length after that moment
    sound.Play();
    frames(3);
    EXPECT_TRUE(sound.IsPlaying());
    frames(1);
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(AudioSourceTest, PlayStartsAgainFromTheBeginning) {
    AudioSource& sound = source(tone());
    sound.Play();
    // The restart comes at 0.25 s, so the new end is 0.75 s. A Play that left the old voice's
    // timing in place would be over at 0.5.
    frames(2);
    sound.Play();
    frames(3); // 0.625 s after the first start
    EXPECT_TRUE(sound.IsPlaying());
    frames(1);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(AudioDevice::Instance().PlayingCount(), 0u) << "the cut-off voice is gone too";
}

// Runs one way of silencing a source per row. Each row gets its own holder and child, so the
// parent case has a parent to deactivate.
TEST_F(AudioSourceTest, StoppingOrLosingTheSourceSilencesIt) {
    const struct {
        const char* What;
        std::function<void(AudioSource&)> Act;
    } cases[] = {
        {"Stop", [](AudioSource& s) { s.Stop(); }},
        {"disabled", [](AudioSource& s) { s.SetEnabled(false); }},
        {"object deactivated", [](AudioSource& s) { s.GetSceneObject().SetActive(false); }},
        {"parent deactivated", [](AudioSource& s) { s.GetNode().Parent()->Owner().SetActive(false); }},
        {"object destroyed", [](AudioSource& s) { s.GetScene().Destroy(s.GetSceneObject()); }},
        {"clip replaced", [](AudioSource& s) { s.SetClip(AudioClip::Silent("Audios/Other", 1.0f)); }},
    };
    const auto clip = tone();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        SceneObject& holder = mRunner.scene().CreateObject("Holder");
        auto& sound = mRunner.scene().CreateObject("Sound", &holder.GetNode()).AddComponent<AudioSource>();
        sound.SetClip(clip);
        // Looping rules out the clip simply running out, so silence must come from the action.
        sound.SetLoop(true);
        sound.Play();
        // Also shows that the row before left no voice behind.
        ASSERT_EQ(AudioDevice::Instance().PlayingCount(), 1u);
        c.Act(sound);
        // The count is read after a full frame, so an action may take effect during the frame
        // instead of at once.
        frames(1);
        EXPECT_EQ(AudioDevice::Instance().PlayingCount(), 0u);
        // Goes through the holder, because in the destroyed row the reference to the sound is no
        // longer usable.
        mRunner.scene().Destroy(holder);
        frames(1);
    }
}

TEST_F(AudioSourceTest, LoopSetBeforeOrRightAfterPlayKeepsPlaying) {
    AudioSource& before = source(tone());
    before.SetLoop(true);
    before.Play();
    AudioSource& after = source(tone()); // the order the music manager uses for loop sounds
    after.Play();
    after.SetLoop(true);
    // 40 frames are 5.0 s, ten passes of the tone, so both sources must really be looping to still
    // play.
    frames(40);
    EXPECT_TRUE(before.IsPlaying());
    EXPECT_TRUE(after.IsPlaying());

    // The pass runs from 5.0 to 5.5: three frames reach 5.375 and the fourth ends it. The other
    // source, still looping, is unaffected.
    after.SetLoop(false); // at 5.0 s, the start of a pass: that pass still plays out
    frames(3);
    EXPECT_TRUE(after.IsPlaying());
    frames(1);
    EXPECT_FALSE(after.IsPlaying());
    EXPECT_TRUE(before.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeIsStoredAndReachesThePlayingSound) {
    AudioSource& sound = source(tone());
    EXPECT_FLOAT_EQ(sound.Volume(), 1.0f);
    // Set before Play, so the value has to be handed over when the voice starts; the 0.8 below
    // must reach a voice already playing.
    sound.SetVolume(0.3f);
    sound.Play();
    EXPECT_FLOAT_EQ(AudioDevice::Instance().Volume(sound.Voice()), 0.3f);
    sound.SetVolume(0.8f);
    EXPECT_FLOAT_EQ(sound.Volume(), 0.8f);
    EXPECT_FLOAT_EQ(AudioDevice::Instance().Volume(sound.Voice()), 0.8f);
    // The component's own getter shows the clamped value of 1, not the 2 that was given.
    sound.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(sound.Volume(), 1.0f);
}

TEST_F(AudioSourceTest, PlayNeedsAClipAndAnActiveEnabledSource) {
    AudioSource& empty = source(nullptr);
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying());

    AudioSource& hidden = source(tone());
    // Deactivated before Play, so the request must be refused, not started and then cut off.
    hidden.GetSceneObject().SetActive(false);
    hidden.Play();
    EXPECT_FALSE(hidden.IsPlaying());
    EXPECT_EQ(AudioDevice::Instance().PlayingCount(), 0u);
}

// Guards the names and kinds that template files rely on, the defaults of a fresh component, and
// that values written through reflection reach a copy.
TEST_F(AudioSourceTest, TemplateFieldsAreRegisteredAndPlayOnAwakeStartsTheCopy) {
    const ComponentType* type = ComponentRegistry::Find("AudioSource");
    ASSERT_NE(type, nullptr);
    const struct {
        const char* Name;
        FieldKind Kind;
    } fields[] = {{"Clip", FieldKind::Asset},
                  {"Volume", FieldKind::Float},
                  {"Loop", FieldKind::Bool},
                  {"PlayOnAwake", FieldKind::Bool}};
    for (const auto& f : fields) {
        const FieldInfo* field = type->FindField(f.Name);
        ASSERT_NE(field, nullptr) << f.Name;
        EXPECT_EQ(field->Type->Kind, f.Kind) << f.Name;
    }
    // An asset field also records which asset type it accepts.
    EXPECT_EQ(*type->FindField("Clip")->Type->Target, typeid(AudioClip));

    // Written the way the template loader does, on an inactive original that is then copied.
    SceneObject& original = mRunner.scene().CreateObject("Jingle");
    original.SetActive(false);
    Component& made = original.AddComponent(*type);
    auto& fresh = static_cast<AudioSource&>(made);
    EXPECT_FALSE(fresh.PlayOnAwake());
    EXPECT_FALSE(fresh.Loop());
    EXPECT_FLOAT_EQ(fresh.Volume(), 1.0f);
    // SetAsset takes a pointer to a non-const asset while tone() returns a const one, hence the
    // cast.
    type->FindField("Clip")->Type->SetAsset(type->FindField("Clip")->Access(made),
                                            std::const_pointer_cast<AudioClip>(tone()));
    // Ref writes the member itself without going through SetVolume, so the device learns of the
    // value when playback starts.
    type->FindField("Volume")->Ref<float>(made) = 0.25f;
    type->FindField("Loop")->Ref<bool>(made) = true;
    type->FindField("PlayOnAwake")->Ref<bool>(made) = true;

    SceneObject& copy = mRunner.scene().Instantiate(original);
    auto* playing = copy.GetComponent<AudioSource>();
    ASSERT_NE(playing, nullptr);
    EXPECT_FALSE(playing->IsPlaying()) << "the copy is inactive like its original";
    // Activation is what triggers PlayOnAwake; no Play call is made for the copy.
    copy.SetActive(true);
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_FLOAT_EQ(AudioDevice::Instance().Volume(playing->Voice()), 0.25f);
    // Ten frames are 1.25 s, more than two lengths of the clip, so the Loop value must have been
    // copied.
    frames(10);
    EXPECT_TRUE(playing->IsPlaying()) << "looping";
    EXPECT_FALSE(fresh.IsPlaying());
}
