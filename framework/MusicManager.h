#pragma once
// Background music and sound effects by name. One per scene, reached through Instance(); it keeps a looping
// music source on "BGMAudios" and plays sounds on objects under "SoundAudios". One-shot sounds share a pool
// of at most kMaxOneShots sources, reused once their clip is over, so a fight of hundreds of hits a second
// makes no object per hit; with every source busy, the new sound takes the one that started longest ago.
// Loop sounds get an object each and stay until StopLoopSounds. Clips load from "Audios/<name>", once per
// name.

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AudioClip;

class MusicManager : public SceneService {
public:
    /// One-shot sounds playing at once, at most.
    static constexpr std::size_t kMaxOneShots = 32;

    /// The current scene's manager, made with its two holder objects on the first call.
    static MusicManager& Instance();
    /// Use Instance(); the scene makes the manager.
    explicit MusicManager(Scene& scene);

    // Music
    /// Applies to the music source at once.
    void SetBGMVolume(float volume);
    /// Loads "Audios/<name>" as the music clip; plays it from the start when the music switch is on.
    void PlayBGM(const std::string& name);
    /// The clip stays set.
    void StopBGM();
    /// On: plays the music clip from the start (also when it was playing). Off: stops the music.
    void ActiveBGM(bool active);

    // Sounds
    /// Once called, later sounds play at this volume; until then they keep the source's default.
    void SetSoundVolume(float volume);
    /// Plays "Audios/<name>" once on a pooled source, whose object takes the name `name`.
    void PlaySound(const std::string& name);
    /// Loads "Audios/<name>" now, so that its first PlaySound reads no file.
    void LoadSound(const std::string& name);
    /// Loops "Audios/<name>" on a new object named `name`; one loop per name.
    void PlaySoundLoop(const std::string& name);
    /// Like PlaySound for a clip at hand; the source's object is named after the clip.
    void PlayButtonSound(std::shared_ptr<const AudioClip> ac);
    /// Destroys every loop sound's object.
    void StopLoopSounds();
    /// Affects later calls only: playing sounds go on, and switching on restarts nothing.
    void ActiveSound(bool active);

    // State, for the game's settings screen and tests
    [[nodiscard]] AudioSource& BGMAudioSource() const { return *mBGMAudioSource; }
    [[nodiscard]] Node& SoundRoot() const { return *mSoundRoot; }
    [[nodiscard]] bool BGMActive() const noexcept { return mActiveBgm; }
    [[nodiscard]] bool SoundActive() const noexcept { return mActiveSound; }
    /// The volume later sounds play at: the last SetSoundVolume, else a source's default of 1.
    [[nodiscard]] float SoundVolume() const noexcept { return mSoundVolumeSet ? mSoundVolume : 1.0f; }

private:
    struct OneShot {
        Handle<AudioSource> Source;
        std::uint64_t Started = 0; // the order of the latest start
    };

    [[nodiscard]] static std::shared_ptr<const AudioClip> loadClip(const std::string& name,
                                                                   const char* caller);
    /// The clip of a one-shot sound: loaded at the name's first call, then kept.
    [[nodiscard]] std::shared_ptr<const AudioClip> oneShotClip(const std::string& name, const char* caller);
    AudioSource& addSound(std::string_view objectName, std::shared_ptr<const AudioClip> clip);
    void playOneShot(std::string_view objectName, std::shared_ptr<const AudioClip> clip);

    Scene& mScene;
    Handle<AudioSource> mBGMAudioSource;
    Handle<Node> mSoundRoot;
    float mSoundVolume = 0.0f;
    bool mSoundVolumeSet = false; // the stored 0 must not mute the game before anyone sets a volume
    bool mActiveBgm = true;
    bool mActiveSound = true;
    std::vector<Handle<AudioSource>> mLoopSounds; // start order
    std::vector<OneShot> mOneShots;               // creation order
    std::uint64_t mOneShotStarts = 0;
    std::vector<std::pair<std::string, std::shared_ptr<const AudioClip>>> mOneShotClips;
};
