/*
 * Sets the audio device's clock to the scene's real time, at construction and in BeginFrame.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"

AudioSystem::AudioSystem(Scene& scene) : mScene(scene), mDevice(AudioDevice::Instance()) {
    mDevice.SetTime(mScene.GetClock().RealTime());
}

void AudioSystem::BeginFrame() {
    mDevice.SetTime(mScene.GetClock().RealTime());
}
