/*
 * Plays music on one looping source and effects on two kinds of source. One-shots take a source
 * from a pool and keep their clips in a cache by name; loops get a new object each, which is
 * destroyed when loops are stopped. The object's name is what links a source to its sound: the
 * pool uses it to avoid renaming, and the loops use it to refuse a second start. The sound switch
 * is tested when a sound is requested, not while it plays.
 */
#include "framework/MusicManager.h"

#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "framework/DontDestroy.h"

namespace {

constexpr const char* ClipFolder = "Audios/";

/// A clip's name without its folder: "Audios/Button" names its object "Button".
std::string_view objectNameOf(const AudioClip& clip) {
    const std::string_view name = clip.Name();
    const auto slash = name.find_last_of('/');
    // Without a slash the whole name is used. The result is a view, so the clip has to outlive it.
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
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
    // The pool never grows past this capacity, so adding a source does not move the entries.
    mOneShots.reserve(kMaxOneShots);
    mOneShotClips.reserve(16); // a game's worth of sound names
}

void MusicManager::SetBGMVolume(float volume) {
    mBGMAudioSource->SetVolume(volume);
}

void MusicManager::SetSoundVolume(float volume) {
    mSoundVolume = volume;
    mSoundVolumeSet = true;
}

void MusicManager::PlayBGM(const std::string& name) {
    // The clip is set even with the switch off, so that ActiveBGM(true) can start it later.
    mBGMAudioSource->SetClip(loadClip(name, "PlayBGM"));
    if (mActiveBgm) mBGMAudioSource->Play();
}

void MusicManager::StopBGM() {
    mBGMAudioSource->Stop();
}

void MusicManager::PlaySound(const std::string& name) {
    // With the switch off the clip is not loaded either; LoadSound does not test the switch and
    // can still fill the cache.
    if (!mActiveSound) return;
    // Without a clip nothing is played, and no source is taken.
    if (auto clip = oneShotClip(name, "PlaySound")) playOneShot(name, std::move(clip));
}

void MusicManager::LoadSound(const std::string& name) {
    (void)oneShotClip(name, "LoadSound");
}

void MusicManager::PlayButtonSound(std::shared_ptr<const AudioClip> ac) {
    if (!mActiveSound) return;
    if (!ac) {
        Log::Error("MusicManager.PlayButtonSound: no clip given; set the button's Sound");
        return;
    }
    const std::string_view name = objectNameOf(*ac);
    // Moving the pointer keeps the clip itself alive, so the name view stays valid during the
    // call.
    playOneShot(name, std::move(ac));
}

// Picks a source, then gives it name, volume and clip before starting it. The clip is moved only
// at the end because a new source takes a copy and the name may be a view into the clip.
void MusicManager::playOneShot(std::string_view objectName, std::shared_ptr<const AudioClip> clip) {
    // A source somebody destroyed leaves the pool.
    std::erase_if(mOneShots, [](const OneShot& shot) { return !shot.Source.IsAlive(); });
    // A finished source of the same name needs no renaming; else any finished one; else a new one while
    // the pool has room; else the one that started longest ago, cut off.
    OneShot* pick = nullptr;
    OneShot* finished = nullptr;
    OneShot* oldest = nullptr;
    for (OneShot& shot : mOneShots) {
        if (!shot.Source->IsPlaying()) {
            if (shot.Source->GetSceneObject().Name() == objectName) {
                pick = &shot;
                // Ending the search early is fine: the oldest source matters only when none has
                // finished.
                break;
            }
            if (!finished) finished = &shot;
        }
        // Used only when all 32 sources are playing. With start numbers 5, 3 and 9 the source
        // numbered 3 is cut off.
        if (!oldest || shot.Started < oldest->Started) oldest = &shot;
    }
    if (!pick) pick = finished;
    if (!pick && mOneShots.size() < kMaxOneShots)
        pick = &mOneShots.emplace_back(OneShot{addSound(objectName, clip)});
    if (!pick) pick = oldest;
    AudioSource& source = *pick->Source;
    SceneObject& object = source.GetSceneObject();
    if (object.Name() != objectName) object.SetName(std::string(objectName));
    // Set at every start, because a reused source still has the volume of its previous sound.
    source.SetVolume(SoundVolume());
    source.SetClip(std::move(clip));
    source.Play();
    // Numbers begin at 1 and rise with each start, so a reused source becomes the newest whatever
    // its place in the pool.
    pick->Started = ++mOneShotStarts;
}

void MusicManager::PlaySoundLoop(const std::string& name) {
    if (!mActiveSound) return;
    // Handles whose object is gone are passed over, so the name of a destroyed loop can be started
    // again.
    for (const Handle<AudioSource>& loop : mLoopSounds)
        if (const AudioSource* source = loop.Get(); source && source->GetSceneObject().Name() == name) return;
    // A missing clip still takes the name's loop entry: it plays nothing until StopLoopSounds.
    AudioSource& source = addSound(name, loadClip(name, "PlaySoundLoop"));
    source.Play();
    source.SetLoop(true);
    mLoopSounds.emplace_back(source);
}

void MusicManager::StopLoopSounds() {
    // A loop whose object was destroyed elsewhere yields null and only leaves the list.
    for (const Handle<AudioSource>& loop : mLoopSounds)
        if (AudioSource* source = loop.Get()) mScene.Destroy(source->GetSceneObject());
    mLoopSounds.clear();
}

void MusicManager::ActiveBGM(bool active) {
    mActiveBgm = active;
    if (active) {
        // With no clip set yet nothing starts here; the next PlayBGM does it, as the switch is now
        // on.
        if (mBGMAudioSource->Clip()) mBGMAudioSource->Play();
    } else if (mBGMAudioSource->IsPlaying()) {
        mBGMAudioSource->Stop();
    }
}

void MusicManager::ActiveSound(bool active) {
    mActiveSound = active;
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

std::shared_ptr<const AudioClip> MusicManager::oneShotClip(const std::string& name, const char* caller) {
    // A linear search, which suits the small number of names a game uses.
    for (const auto& [clipName, clip] : mOneShotClips)
        if (clipName == name) return clip;
    auto clip = loadClip(name, caller);
    if (clip) mOneShotClips.emplace_back(name, clip); // a missing clip is looked for again, and logged again
    return clip;
}

AudioSource& MusicManager::addSound(std::string_view objectName, std::shared_ptr<const AudioClip> clip) {
    SceneObject& object = mScene.CreateObject(std::string(objectName), mSoundRoot.Get());
    AudioSource& source = object.AddComponent<AudioSource>();
    // Until a volume is set the source keeps its own default; mSoundVolume is still 0 then and
    // would silence it.
    if (mSoundVolumeSet) source.SetVolume(mSoundVolume);
    source.SetClip(std::move(clip));
    return source;
}
