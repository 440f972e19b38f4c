#pragma once
// Background music and sound effects by name. One per scene, reached through Instance(); it keeps a looping
// music source on "BGMAudios" and gives every sound its own object under "SoundAudios". One-shot sounds are
// removed by a delayed call of the scheduler a second after they end; loop sounds stay until StopLoopSounds.
// Clips load from "Audios/<name>".

#include "engine/audio/AudioSource.h"
#include "engine/core/Any.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <vector>

class AudioClip;

class MusicManager : public SceneService {
public:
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
    /// Plays "Audios/<name>" once on a new object named `name`, removed a second after the clip ends.
    void PlaySound(const std::string& name);
    /// Loops "Audios/<name>" on a new object named `name`; one loop per name.
    void PlaySoundLoop(const std::string& name);
    /// Like PlaySound for a clip at hand; the object is named after the clip.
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
    /// Clean-up of one-shot sounds: destroys the scene object in `param` if it still exists.
    static void removeSound(const Any& param);
    [[nodiscard]] static std::shared_ptr<const AudioClip> loadClip(const std::string& name,
                                                                   const char* caller);
    AudioSource& addSound(const std::string& objectName, std::shared_ptr<const AudioClip> clip);

    Scene& mScene;
    Handle<AudioSource> mBGMAudioSource;
    Handle<Node> mSoundRoot;
    float mSoundVolume = 0.0f;
    bool mSoundVolumeSet = false; // the stored 0 must not mute the game before anyone sets a volume
    bool mActiveBgm = true;
    bool mActiveSound = true;
    std::vector<Handle<AudioSource>> mLoopSounds; // start order
};
