#pragma once
// The sound output and its voices. Whether a voice is playing follows the clock the scene hands in each frame
// (the engine's real-time clock, virtual in headless runs), never the sound card, so timing is reproducible.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AudioClip;

class AudioDevice {
public:
    enum class Output {
        Auto, // the mixer on SDL's chosen driver, else its dummy driver, else nothing
        Null, // opens nothing: voices keep time silently
    };

    /// One voice of the device. Ids are never reused, so a stale id is simply not playing.
    struct VoiceId {
        std::uint64_t Value = 0;
        [[nodiscard]] explicit operator bool() const noexcept { return Value != 0; }
        friend bool operator==(VoiceId, VoiceId) = default;
    };

    /// The device the engine plays through, opened on first use.
    static AudioDevice& Instance();

    /// Only one device drives the mixer at a time; an Auto device made while another holds it opens nothing.
    explicit AudioDevice(Output output = Output::Auto);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Output
    /// SDL's driver name ("alsa", "dummy", ...), or empty when nothing opened.
    [[nodiscard]] const std::string& Driver() const noexcept { return mDriver; }
    [[nodiscard]] bool IsOpen() const noexcept { return !mDriver.empty(); }
    /// Why the preferred driver failed, or empty.
    [[nodiscard]] const std::string& OpenError() const noexcept { return mOpenError; }
    /// Closes the output and opens it again (after the system's device went away). Stops every voice; clips
    /// stay playable, as the output format never changes.
    void Reopen();

    // Clock
    /// Seconds; called once per frame. Voices whose time is up end here.
    void SetTime(double seconds);
    [[nodiscard]] double Time() const noexcept { return mTime; }

    // Voices
    /// Starts `clip` from its beginning now; the voice keeps the clip alive. Volume is clamped to 0..1.
    [[nodiscard]] VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    void Stop(VoiceId voice);
    void StopAll();
    [[nodiscard]] bool IsPlaying(VoiceId voice) const;
    void SetVolume(VoiceId voice, float volume);
    /// 0 for a voice that is not playing.
    [[nodiscard]] float Volume(VoiceId voice) const;
    /// Turning looping off lets the current pass finish; turning it on keeps a playing voice going.
    void SetLoop(VoiceId voice, bool loop);
    [[nodiscard]] std::size_t PlayingCount() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> Clip;
        double Start = 0.0;
        double End = 0.0; // clock time the voice stops; +inf while looping
        float Volume = 1.0f;
        bool Loop = false;
        int Channel = -1; // mixer channel, -1 when silent
    };

    [[nodiscard]] bool openMixer();
    void closeMixer();
    [[nodiscard]] int freeChannel();
    /// Returns the channel, or -1 (and frees it) when the mixer refuses.
    [[nodiscard]] int startChannel(std::uint64_t id, const Voice& voice, int channel);
    void releaseChannel(std::uint64_t id, Voice& voice);
    [[nodiscard]] const Voice* find(VoiceId voice) const;
    [[nodiscard]] Voice* find(VoiceId voice);

    Output mOutput;
    std::string mDriver;
    std::string mOpenError;
    double mTime = 0.0;
    std::uint64_t mNextId = 1;
    // Voices by id in start order: a handful at once, so a scan beats a hash map, and ending one allocates
    // nothing.
    std::vector<std::pair<std::uint64_t, Voice>> mVoices;
    std::vector<std::uint64_t> mChannelOwner; // voice id per mixer channel, 0 when free of ours
};
