#pragma once
// A decoded sound, shared read-only between the resource store and the voices playing it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class AudioDevice;

class AudioClip {
public:
    struct Decoded;

    /// Decodes WAV or OGG bytes into the device's output format. `name` is the clip's resource path; it names
    /// the clip in errors. A device that opened no output can still measure WAV data, which then plays
    /// silently.
    [[nodiscard]] static Decoded Decode(const AudioDevice& device, std::string name,
                                        std::span<const std::uint8_t> bytes);
    /// A clip that has a length but plays nothing: a placeholder, and a fixture for timing tests.
    [[nodiscard]] static std::shared_ptr<const AudioClip> Silent(std::string name, float seconds);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    [[nodiscard]] const std::string& Name() const noexcept { return mName; }
    /// Seconds.
    [[nodiscard]] float Length() const noexcept { return mLength; }
    /// False for a clip that only keeps time (a silent clip, or one decoded without an output).
    [[nodiscard]] bool HasSamples() const noexcept { return mSamples != nullptr; }

private:
    friend class AudioDevice;
    struct Samples; // the mixer's chunk; only engine/audio sees it

    AudioClip(std::string name, float length, std::unique_ptr<Samples> samples);

    std::string mName;
    float mLength = 0.0f;
    std::unique_ptr<Samples> mSamples;
};

/// The outcome of a decode: a clip, or what is wrong with the data.
struct AudioClip::Decoded {
    std::shared_ptr<const AudioClip> Clip;
    std::string Error; // empty on success

    [[nodiscard]] explicit operator bool() const noexcept { return Clip != nullptr; }
};
