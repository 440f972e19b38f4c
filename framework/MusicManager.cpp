#include "framework/MusicManager.h"

#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "framework/CoroutineTool.h"
#include "framework/DontDestroy.h"

namespace {

constexpr const char* ClipFolder = "Audios/";
constexpr float CleanUpDelay = 1.0f; // seconds after a one-shot clip ends

/// A clip's name without its folder: "Audios/Button" names its object "Button".
std::string objectNameOf(const AudioClip& clip) {
    const std::string& name = clip.Name();
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

MusicManager& MusicManager::Instance() {
    return Scene::Current().Service<MusicManager>();
}

MusicManager::MusicManager(Scene& scene) : mScene(scene) {
    SceneObject& bgm = mScene.CreateObject("BGMAudios");
    bgm.AddComponent<DontDestroy>();
    AudioSource& music = bgm.AddComponent<AudioSource>();
    music.SetLoop(true);
    mBGMAudioSource = music;

    SceneObject& sounds = mScene.CreateObject("SoundAudios");
    sounds.AddComponent<DontDestroy>();
    mSoundRoot = sounds.GetNode();
}

void MusicManager::SetBGMVolume(float volume) {
    mBGMAudioSource->SetVolume(volume);
}

void MusicManager::SetSoundVolume(float volume) {
    mSoundVolume = volume;
    mSoundVolumeSet = true;
}

void MusicManager::PlayBGM(const std::string& name) {
    mBGMAudioSource->SetClip(loadClip(name, "PlayBGM"));
    if (mActiveBgm) mBGMAudioSource->Play();
}

void MusicManager::StopBGM() {
    mBGMAudioSource->Stop();
}

void MusicManager::PlaySound(const std::string& name) {
    if (!mActiveSound) return;
    auto clip = loadClip(name, "PlaySound");
    // Without a clip there is no length to time the clean-up by, so nothing is made.
    if (!clip) return;
    const float delay = clip->Length() + CleanUpDelay;
    AudioSource& source = addSound(name, std::move(clip));
    source.Play();
    CoroutineTool::Instance().CallMethodAfterSeconds(
        &MusicManager::removeSound, Any(Handle<SceneObject>(source.GetSceneObject())), delay);
}

void MusicManager::PlayButtonSound(std::shared_ptr<const AudioClip> ac) {
    if (!mActiveSound) return;
    if (!ac) {
        Log::Error("MusicManager.PlayButtonSound: no clip given; set the button's Sound");
        return;
    }
    const float delay = ac->Length() + CleanUpDelay;
    const std::string name = objectNameOf(*ac);
    AudioSource& source = addSound(name, std::move(ac));
    source.Play();
    CoroutineTool::Instance().CallMethodAfterSeconds(
        &MusicManager::removeSound, Any(Handle<SceneObject>(source.GetSceneObject())), delay);
}

void MusicManager::PlaySoundLoop(const std::string& name) {
    if (!mActiveSound) return;
    for (const Handle<AudioSource>& loop : mLoopSounds)
        if (const AudioSource* source = loop.Get(); source && source->GetSceneObject().Name() == name) return;
    // A missing clip still takes the name's loop entry: it plays nothing until StopLoopSounds.
    AudioSource& source = addSound(name, loadClip(name, "PlaySoundLoop"));
    source.Play();
    source.SetLoop(true);
    mLoopSounds.emplace_back(source);
}

void MusicManager::StopLoopSounds() {
    for (const Handle<AudioSource>& loop : mLoopSounds)
        if (AudioSource* source = loop.Get()) mScene.Destroy(source->GetSceneObject());
    mLoopSounds.clear();
}

void MusicManager::ActiveBGM(bool active) {
    mActiveBgm = active;
    if (active) {
        if (mBGMAudioSource->Clip()) mBGMAudioSource->Play();
    } else if (mBGMAudioSource->IsPlaying()) {
        mBGMAudioSource->Stop();
    }
}

void MusicManager::ActiveSound(bool active) {
    mActiveSound = active;
}

void MusicManager::removeSound(const Any& param) {
    const auto* object = std::any_cast<Handle<SceneObject>>(&param);
    if (object == nullptr) return;
    if (SceneObject* alive = object->Get()) alive->GetScene().Destroy(*alive);
}

std::shared_ptr<const AudioClip> MusicManager::loadClip(const std::string& name, const char* caller) {
    const std::string path = ClipFolder + name;
    auto loaded = ResourceStore::Current().TryLoad<const AudioClip>(path);
    // The store's problems name the path asked for and why it failed.
    if (!loaded)
        Log::Error(std::string("MusicManager.") + caller + ": " +
                   (loaded.Problems.empty() ? "no clip at " + path : ToString(loaded.Problems)));
    return std::move(loaded.Asset);
}

AudioSource& MusicManager::addSound(const std::string& objectName, std::shared_ptr<const AudioClip> clip) {
    SceneObject& object = mScene.CreateObject(objectName, mSoundRoot.Get());
    AudioSource& source = object.AddComponent<AudioSource>();
    if (mSoundVolumeSet) source.SetVolume(mSoundVolume);
    source.SetClip(std::move(clip));
    return source;
}
