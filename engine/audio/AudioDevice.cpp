#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/internal/ClipSamples.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace {

#if defined(__EMSCRIPTEN__)
// A page mixes in the game's sounds' own format, mono at 22,050 Hz (web/shell.html opens its audio at that
// rate), so that no clip is converted as it loads: converting to stereo 44.1 kHz held the first frame up by
// about 0.1 s. Nothing is panned, and the browser converts its output for the speakers.
constexpr int OutputRate = 22050;
constexpr int OutputChannels = 1;
#else
constexpr int OutputRate = 44100;
constexpr int OutputChannels = 2;
#endif
constexpr int OutputBufferFrames = 1024; // about 23 ms of latency
constexpr int FirstChannelCount = 16;
constexpr std::size_t FirstVoiceCount = 64; // room made at once, so that playing allocates nothing
constexpr std::size_t MaxChannelCount = 256;
constexpr double Forever = std::numeric_limits<double>::infinity();

// NaN is caught first because std::clamp would let it through to the rounding in mixerVolume.
float clampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// Maps 0..1 onto the mixer's 0..128, so 0.5 becomes 64.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// Mix_QuerySpec returns how often the mixer has been opened, for the whole process, so this also
// sees an output opened by another device object.
bool mixerHeld() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

// The sound library of the system prints its own errors on the console when there is no sound device; what
// failed reaches us through SDL's error, and the one line we log says it.
class QuietConsole {
public:
    QuietConsole() : mSaved(::dup(STDERR_FILENO)) {
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (mSaved >= 0 && sink >= 0) {
            // Text buffered earlier must reach the real console before descriptor 2 is redirected.
            std::fflush(stderr);
            ::dup2(sink, STDERR_FILENO);
        }
        // Descriptor 2 holds its own reference to /dev/null by now, so the sink is no longer
        // needed.
        if (sink >= 0) ::close(sink);
    }
    ~QuietConsole() {
        if (mSaved < 0) return;
        // Flushes into the sink whatever was buffered meanwhile, before the console comes back.
        std::fflush(stderr);
        ::dup2(mSaved, STDERR_FILENO);
        ::close(mSaved);
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    int mSaved;
};

bool tryOpen() {
    const QuietConsole quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // A fixed output format, so every clip decoded for it plays on any device opened later.
    if (Mix_OpenAudioDevice(OutputRate, AUDIO_S16SYS, OutputChannels, OutputBufferFrames, nullptr, 0) == 0)
        return true;
    // Gives back the subsystem that was just started, so a second try initialises it afresh and
    // can pick another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

} // namespace

AudioDevice& AudioDevice::Instance() {
    static AudioDevice device;
    return device;
}

AudioDevice::AudioDevice(Output output) : mOutput(output) {
    mVoices.reserve(FirstVoiceCount);
    if (mOutput == Output::Auto) (void)openMixer();
}

AudioDevice::~AudioDevice() {
    // Voices first: dropping the last reference to a clip frees its chunk through the mixer.
    StopAll();
    // A device that found the mixer held has no driver name, so it leaves the other device's
    // output alone.
    if (IsOpen()) closeMixer();
}

void AudioDevice::Reopen() {
    // Voices must let go of their channels before closeMixer empties the owner table they index.
    StopAll();
    if (IsOpen()) closeMixer();
    mOpenError.clear();
    if (mOutput == Output::Auto) (void)openMixer();
}

bool AudioDevice::openMixer() {
    if (mixerHeld()) {
        mOpenError = "another audio device holds the mixer";
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (!tryOpen()) {
        // Copied at once, since the next SDL calls may replace the error text.
        mOpenError = SDL_GetError();
        // With no driver named, SDL picks a real one (ALSA) that fails on machines without sound.
        const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        // When the dummy driver was asked for and failed, trying it again would gain nothing.
        const bool triedDummy = named != nullptr && std::strcmp(named, "dummy") == 0;
        bool opened = false;
        if (!triedDummy) {
            // Override priority is needed to win over a driver named in the environment.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            opened = tryOpen();
            if (!opened) mOpenError += std::string("; dummy driver: ") + SDL_GetError();
            SDL_ResetHint(SDL_HINT_AUDIODRIVER); // the environment decides again for the next device
        }
        if (!opened) {
            Mix_Quit();
            Log::Info("audio: no output (" + mOpenError + "); sounds keep time silently");
            return false;
        }
        Log::Info("audio: " + mOpenError + "; playing through SDL's silent dummy driver");
    }
    Mix_AllocateChannels(FirstChannelCount);
    // The table keeps one entry per mixer channel; freeChannel returns indices that must be valid
    // in both.
    mChannelOwner.assign(FirstChannelCount, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    // IsOpen tests this string, so a driver without a name still needs some text here.
    mDriver = driver != nullptr ? driver : "unknown";
    return true;
}

void AudioDevice::closeMixer() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mDriver.clear();
    mChannelOwner.clear();
}

// Works in two passes: channels are released first, then the ended voices are erased with the rest
// kept in order. A voice ends at the exact moment: started at 10 with a 2 second clip, it is gone
// once the clock reads 12.
void AudioDevice::SetTime(double seconds) {
    mTime = seconds;
    for (auto& [id, voice] : mVoices) {
        if (mTime >= voice.End) {
            releaseChannel(id, voice);
            continue;
        }
        // Looping switched on after the start: the mixer played one pass, so start it over looping.
        if (voice.Loop && voice.Channel >= 0 && Mix_Playing(voice.Channel) == 0)
            voice.Channel = startChannel(id, voice, voice.Channel);
    }
    std::erase_if(mVoices, [this](const auto& entry) { return mTime >= entry.second.End; });
}

AudioDevice::VoiceId AudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (clip == nullptr) return {};
    Voice voice;
    voice.Start = mTime;
    voice.End = loop ? Forever : mTime + static_cast<double>(clip->Length());
    voice.Volume = clampVolume(volume);
    voice.Loop = loop;
    voice.Clip = std::move(clip);
    // Ids count up from 1, which leaves 0 to mean an empty VoiceId and a free channel.
    const std::uint64_t id = mNextId++;
    // startChannel reads the clip's samples, so clips without them must not reach it. If no
    // channel is free, the -1 passes through and the voice stays silent.
    if (IsOpen() && voice.Clip->HasSamples()) {
        voice.Channel = startChannel(id, voice, freeChannel());
    }
    mVoices.emplace_back(id, std::move(voice));
    return VoiceId{id};
}

void AudioDevice::Stop(VoiceId voice) {
    const auto it = std::find_if(mVoices.begin(), mVoices.end(),
                                 [&](const auto& entry) { return entry.first == voice.Value; });
    if (it == mVoices.end()) return;
    releaseChannel(it->first, it->second);
    mVoices.erase(it);
}

void AudioDevice::StopAll() {
    for (auto& [id, voice] : mVoices)
        releaseChannel(id, voice);
    mVoices.clear();
}

bool AudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* found = find(voice);
    // The time test matters between frames: a one-shot of zero length is still in the list but has
    // already ended.
    return found != nullptr && mTime < found->End;
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
    Voice* found = find(voice);
    if (found == nullptr) return;
    found->Volume = clampVolume(volume);
    if (found->Channel >= 0) Mix_Volume(found->Channel, mixerVolume(found->Volume));
}

float AudioDevice::Volume(VoiceId voice) const {
    const Voice* found = find(voice);
    return found != nullptr && mTime < found->End ? found->Volume : 0.0f;
}

void AudioDevice::SetLoop(VoiceId voice, bool loop) {
    Voice* found = find(voice);
    // A voice whose time is up cannot be revived by switching looping on.
    if (found == nullptr || mTime >= found->End || found->Loop == loop) return;
    found->Loop = loop;
    if (loop) {
        // A voice begun in an earlier frame keeps its channel for now; SetTime restarts it looping
        // once the mixer runs out.
        found->End = Forever;
        // Started this very frame: restarting as a loop costs nothing audible.
        if (found->Channel >= 0 && found->Start == mTime)
            found->Channel = startChannel(voice.Value, *found, found->Channel);
        return;
    }
    // Finish the pass in progress.
    const double length = found->Clip->Length();
    // Rounds up to the end of the current pass. Started at 10 with length 2, at time 15 this is
    // floor(2.5) + 1 = 3 passes, so the end is 16. A zero length skips the division and ends the
    // voice at its start.
    const double passes = length > 0.0 ? std::floor((mTime - found->Start) / length) + 1.0 : 0.0;
    found->End = found->Start + passes * length;
}

std::size_t AudioDevice::PlayingCount() const {
    return static_cast<std::size_t>(std::count_if(
        mVoices.begin(), mVoices.end(), [this](const auto& entry) { return mTime < entry.second.End; }));
}

int AudioDevice::freeChannel() {
    for (std::size_t channel = 0; channel < mChannelOwner.size(); ++channel)
        if (mChannelOwner[channel] == 0) return static_cast<int>(channel);
    if (mChannelOwner.size() >= MaxChannelCount) return -1; // the voice keeps time silently
    const std::size_t first = mChannelOwner.size();
    // Doubles the table, 16 to 32 and so on up to 256, and hands out the first new channel.
    // Doubling needs a non-empty table, which Play ensures by calling only when the output is
    // open.
    mChannelOwner.resize(first * 2, 0);
    Mix_AllocateChannels(static_cast<int>(mChannelOwner.size()));
    return static_cast<int>(first);
}

int AudioDevice::startChannel(std::uint64_t id, const Voice& voice, int channel) {
    if (channel < 0) return -1;
    auto& owner = mChannelOwner[static_cast<std::size_t>(channel)];
    // Volume before play, so not one buffer goes out at the channel's previous volume.
    Mix_Volume(channel, mixerVolume(voice.Volume));
    if (Mix_PlayChannel(channel, voice.Clip->mSamples->Chunk, voice.Loop ? -1 : 0) < 0) {
        // On a restart the channel already belongs to this voice, so a refusal has to free it.
        // Callers store the returned value as the voice's channel.
        owner = 0;
        return -1;
    }
    owner = id;
    return channel;
}

// Safe to repeat: the channel becomes -1, and a second call returns at once.
void AudioDevice::releaseChannel(std::uint64_t id, Voice& voice) {
    if (voice.Channel < 0) return;
    auto& owner = mChannelOwner[static_cast<std::size_t>(voice.Channel)];
    if (owner == id) {
        Mix_HaltChannel(voice.Channel);
        owner = 0;
    }
    voice.Channel = -1;
}

// The pointer holds only until a voice is added or erased, as both can move the entries.
const AudioDevice::Voice* AudioDevice::find(VoiceId voice) const {
    for (const auto& [id, found] : mVoices)
        if (id == voice.Value) return &found;
    return nullptr;
}

AudioDevice::Voice* AudioDevice::find(VoiceId voice) {
    return const_cast<Voice*>(std::as_const(*this).find(voice));
}
