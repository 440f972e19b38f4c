/*
 * Ties a component's sound settings to one voice on the audio device. Play finds the device
 * through the scene's AudioSystem and keeps it with the voice id; later setting changes are
 * forwarded to that voice. Before the first Play there is no device, so settings are merely
 * stored.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::Reflect(Fields& fields) {
    Component::Reflect(fields);
    fields.Add("Clip", &AudioSource::mClip);
    fields.Add("Volume", &AudioSource::mVolume);
    fields.Add("Loop", &AudioSource::mLoop);
    fields.Add("PlayOnAwake", &AudioSource::mPlayOnAwake);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves the sound running.
    if (clip != mClip) Stop();
    mClip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    mVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (mDevice) mDevice->SetVolume(mVoice, mVolume);
}

void AudioSource::SetLoop(bool loop) {
    mLoop = loop;
    if (mDevice) mDevice->SetLoop(mVoice, mLoop);
}

void AudioSource::Play() {
    // Runs before the checks, so a Play that cannot start still ends the previous sound.
    Stop();
    if (!mClip || !IsActiveAndEnabled()) return;
    // Templates write the fields directly, so the volume is clamped here as well.
    mDevice = &GetScene().Service<AudioSystem>().Device();
    mVoice = mDevice->Play(mClip, std::isnan(mVolume) ? 0.0f : std::clamp(mVolume, 0.0f, 1.0f), mLoop);
}

void AudioSource::Stop() {
    if (mDevice) mDevice->Stop(mVoice);
    // The empty id matches no voice, so later calls to the device do nothing.
    mVoice = {};
}

bool AudioSource::IsPlaying() const {
    return mDevice != nullptr && mDevice->IsPlaying(mVoice);
}

void AudioSource::OnEnable() {
    if (mPlayOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
