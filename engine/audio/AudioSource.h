#pragma once
// Plays a clip on its scene object. Designer fields: Clip (an "Audios/..." asset), Volume, Loop, PlayOnAwake.

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>

class AudioClip;
class Fields;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    // Settings
    [[nodiscard]] const std::shared_ptr<const AudioClip>& Clip() const noexcept { return mClip; }
    /// A different clip stops what is playing; Play starts the new one.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    [[nodiscard]] float Volume() const noexcept { return mVolume; }
    /// Clamped to 0..1; applies to the sound playing now too.
    void SetVolume(float volume);
    [[nodiscard]] bool Loop() const noexcept { return mLoop; }
    /// Applies to the sound playing now: switched off, it stops at the end of the current pass.
    void SetLoop(bool loop);
    [[nodiscard]] bool PlayOnAwake() const noexcept { return mPlayOnAwake; }
    void SetPlayOnAwake(bool play) noexcept { mPlayOnAwake = play; }

    // Playback
    /// Starts the clip from its beginning, cutting off what was playing. Needs a clip and an active, enabled
    /// source.
    void Play();
    void Stop();
    /// Follows the scene's real-time clock: a one-shot stops once its clip's length has passed.
    [[nodiscard]] bool IsPlaying() const;
    /// The device voice of the latest Play; empty before.
    [[nodiscard]] AudioDevice::VoiceId Voice() const noexcept { return mVoice; }

    static void Reflect(Fields& fields);

    // Lifecycle
    void OnEnable() override;  // plays when PlayOnAwake is set
    void OnDisable() override; // a disabled or inactive source is silent

private:
    std::shared_ptr<const AudioClip> mClip;
    float mVolume = 1.0f;
    bool mLoop = false;
    bool mPlayOnAwake = false;
    AudioDevice::VoiceId mVoice;
    AudioDevice* mDevice = nullptr; // set by the first Play
};
