/*
 * Decodes WAV and OGG data into AudioClip objects and checks length, samples and error texts. Data
 * comes from MakeWav, from fixture files or from the game's own assets, and goes either straight
 * to AudioClip::Decode or through a ResourceStore. Decode takes a device: with the open engine
 * device a clip holds samples, while with a Null output a WAV yields just its length.
 */
#include "engine/audio/AudioClip.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioDevice.h"
#include "tests/engine/audio/AudioFixtures.h"

#include <gtest/gtest.h>

using audio_fixtures::MakeWav;
using audio_fixtures::ReadFile;

namespace {

// One generated WAV format. Seconds is Frames / Rate, for example 11025 / 22050 = 0.5, whatever
// the channel count or sample width.
struct WavCase {
    int Rate;
    int Channels;
    int Bits;
    int Frames;
    float Seconds;
};

const WavCase WavCases[] = {
    {22050, 1, 16, 11025, 0.5f},  // the format of the game's own clips
    {44100, 2, 16, 44100, 1.0f},  // already the output format
    {8000, 1, 8, 2000, 0.25f},    // resampled and widened
    {48000, 2, 16, 12000, 0.25f}, // resampled down
};

} // namespace

TEST(AudioClip, LengthIsTheDecodedDurationForEveryFormat) {
    const AudioDevice& mixer = AudioDevice::Instance();
    const AudioDevice silent(AudioDevice::Output::Null);
    ASSERT_TRUE(mixer.IsOpen()) << mixer.OpenError();
    for (const WavCase& c : WavCases) {
        SCOPED_TRACE(testing::Message() << c.Rate << " Hz, " << c.Channels << " ch, " << c.Bits << " bit");
        const auto bytes = MakeWav(c.Rate, c.Channels, c.Bits, c.Frames);

        const auto played = AudioClip::Decode(mixer, "Audios/Tone", bytes);
        ASSERT_TRUE(played) << played.Error;
        EXPECT_EQ(played.Clip->Name(), "Audios/Tone");
        // The tolerance leaves room for rounding when samples are converted: 0.001 s is about 44
        // frames at 44100 Hz. The header-based length below is held to float precision instead.
        EXPECT_NEAR(played.Clip->Length(), c.Seconds, 0.001f);
        EXPECT_TRUE(played.Clip->HasSamples());

        // Without an output the header still gives the length, so timing does not depend on a sound card.
        const auto measured = AudioClip::Decode(silent, "Audios/Tone", bytes);
        ASSERT_TRUE(measured) << measured.Error;
        EXPECT_FLOAT_EQ(measured.Clip->Length(), c.Seconds);
        EXPECT_FALSE(measured.Clip->HasSamples());
    }
}

TEST(AudioClip, OggDecodesOnlyWithAnOutput) {
    const auto bytes = ReadFile(audio_fixtures::FixturePath("fixtures/Audios/Tone.ogg"));
    // ReadFile gives an empty vector for a missing file, so this separates a lost fixture from a
    // decoding failure.
    ASSERT_FALSE(bytes.empty());

    const auto decoded = AudioClip::Decode(AudioDevice::Instance(), "Audios/Tone", bytes);
    ASSERT_TRUE(decoded) << decoded.Error;
    EXPECT_NEAR(decoded.Clip->Length(), 0.5f, 0.001f);

    const AudioDevice silent(AudioDevice::Output::Null);
    // The same bytes that decoded above are refused here, so the cause is the device without
    // output and not the data.
    const auto refused = AudioClip::Decode(silent, "Audios/Tone", bytes);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Error.find("only WAV"), std::string::npos) << refused.Error;
}

TEST(AudioClip, BadDataSaysWhatIsWrong) {
    auto truncated = MakeWav(22050, 1, 16, 100);
    // Twenty bytes are the 12-byte RIFF/WAVE header plus the 8-byte head of the 'fmt ' chunk. Its
    // size field still says 16, but 0 bytes of body remain, as the expected message states.
    truncated.resize(20); // cut inside the format chunk
    // 37 frames of 8-bit mono make exactly 37 data bytes, the count the message must name.
    auto hugeChunk = MakeWav(8000, 1, 8, 37);
    // Bytes 40 to 43 of the 44-byte header hold the data chunk's size. Four 0xFF bytes read as
    // 4294967295.
    for (std::size_t i = 40; i < 44; ++i)
        hugeChunk[i] = 0xFF;
    const std::string text = "hello, not audio data";
    const struct {
        const char* What;
        std::vector<std::uint8_t> Bytes;
        const char* Reason;
    } cases[] = {
        {"empty", {}, "the audio file is empty"},
        {"text", {text.begin(), text.end()}, "expected WAV or OGG"},
        {"truncated", truncated, "the WAV chunk 'fmt ' claims 16 bytes, but only 0 follow"},
        {"another format", {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'F'}, "expected WAV or OGG data"},
        // Found by fuzz_sound: a data chunk of 2^32 - 1 bytes had the decoder allocate that much.
        {"huge chunk", hugeChunk, "the WAV chunk 'data' claims 4294967295 bytes, but only 37 follow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto decoded = AudioClip::Decode(AudioDevice::Instance(), "Audios/Broken", c.Bytes);
        EXPECT_FALSE(decoded);
        // Searched as a substring, so a case may give just the telling part of the message.
        EXPECT_NE(decoded.Error.find(c.Reason), std::string::npos) << decoded.Error;
    }
}

TEST(AudioClip, StoreLoadsWavAndOggAndNamesTheFileOfABadOne) {
    Scene scene;
    ResourceStore& store = scene.Service<ResourceStore>();
    // Asset names are relative to this root and carry no extension; the store finds the .ogg or
    // .wav file itself.
    store.SetRoot(audio_fixtures::FixturePath("fixtures"));

    const auto ogg = store.TryLoad<AudioClip>("Audios/Tone");
    ASSERT_TRUE(ogg) << ToString(ogg.Problems);
    EXPECT_EQ(ogg.Asset->Name(), "Audios/Tone");
    EXPECT_NEAR(ogg.Asset->Length(), 0.5f, 0.001f);

    const auto broken = store.TryLoad<AudioClip>("Audios/Broken");
    EXPECT_FALSE(broken);
    ASSERT_EQ(broken.Problems.size(), 1u);
    // The problem names the file with its extension, although the load asked for the bare asset
    // name.
    EXPECT_EQ(broken.Problems[0].File, "Audios/Broken.wav");
    EXPECT_NE(broken.Problems[0].Reason.find("expected WAV or OGG"), std::string::npos)
        << broken.Problems[0].Reason;
}

TEST(AudioClip, EveryShippedClipLoadsWithItsLength) {
    const struct {
        const char* Name;
        float Seconds;
    } clips[] = {
        {"Music", 32 * 60.0f / 140.0f}, // eight bars at 140 beats a minute, so it loops on the beat
        {"Shot", 0.16f},
        {"Hit", 0.38f},
        {"BossHit", 0.7f},
        {"Death", 0.62f},
        {"Recruit", 0.75f},
        {"Win", 2.0f},
        {"Lose", 2.2f},
        {"Button", 0.07f},
    };
    Scene scene;
    ResourceStore& store = scene.Service<ResourceStore>();
    // Reads the real assets folder, or the one GAME_ASSETS names, so replacing a sound with one of
    // another length means updating this table.
    store.SetRoot(audio_fixtures::AssetsRoot());
    for (const auto& c : clips) {
        SCOPED_TRACE(c.Name);
        const auto loaded = store.TryLoad<AudioClip>(std::string("Audios/") + c.Name);
        ASSERT_TRUE(loaded) << ToString(loaded.Problems);
        EXPECT_TRUE(loaded.Asset->HasSamples());
        EXPECT_NEAR(loaded.Asset->Length(), c.Seconds, 0.001f);
    }
}
