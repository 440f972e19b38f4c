/*
 * Turns WAV or OGG bytes into shared, immutable clips, and checks the data before a decoder sees
 * it. The loader registered for .wav and .ogg passes asset bytes to the decode step with the
 * engine's shared device, and reports an error through the asset. Decoding branches on whether the
 * given device is open: the mixer yields playable samples plus a length, while SDL's WAV reader
 * yields a length alone. Failures travel back as a result with a null clip and a reason.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/internal/ClipSamples.h"
#include "engine/core/Log.h"
#include "engine/internal/Loaders.h"

#include <SDL.h>

#include <algorithm>
#include <climits>

namespace {

AudioClip::Decoded failure(std::string reason) {
    return {nullptr, std::move(reason)};
}

std::shared_ptr<const AudioClip> loadClip(const AssetBytes& bytes) {
    auto decoded = AudioClip::Decode(AudioDevice::Instance(), bytes.Path, bytes.Data);
    if (!decoded) bytes.Fail(decoded.Error);
    return std::move(decoded.Clip);
}

std::uint32_t littleEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

/// Why the bytes are not handed to a decoder, or empty. Only WAV and OGG are ours, and a WAV chunk that
/// claims more bytes than follow would have the decoder allocate what it claims.
std::string refusal(std::span<const std::uint8_t> bytes) {
    // The size test comes first, so data shorter than the tag's end is a mismatch and not a read
    // past the end.
    const auto starts = [&](std::size_t at, std::string_view tag) {
        return bytes.size() >= at + tag.size() && std::equal(tag.begin(), tag.end(), bytes.begin() + at);
    };
    if (starts(0, "OggS")) return {};
    if (!starts(0, "RIFF") || !starts(8, "WAVE")) return "expected WAV or OGG data";
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = littleEndian32(&bytes[at + 4]);
        // The loop condition keeps at + 8 within the data, so this subtraction cannot wrap below
        // zero.
        if (size > bytes.size() - at - 8)
            return "the WAV chunk '" +
                   SafeText(std::string_view(reinterpret_cast<const char*>(&bytes[at]), 4)) + "' claims " +
                   std::to_string(size) + " bytes, but only " + std::to_string(bytes.size() - at - 8) +
                   " follow";
        // RIFF chunks are padded to an even length: a 5-byte chunk at 12 puts the next header at
        // 12 + 8 + 5 + 1 = 26.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return {};
}

// For 44,100 Hz, 16-bit stereo this is 44,100 * 2 * 2 = 176,400, so 352,800 bytes last 2 seconds.
double bytesPerSecond(int frequency, Uint16 format, int channels) {
    return static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
}

} // namespace

AudioClip::AudioClip(std::string name, float length, std::unique_ptr<Samples> samples)
    : mName(std::move(name)), mLength(length), mSamples(std::move(samples)) {
}

AudioClip::~AudioClip() = default;

AudioClip::Decoded AudioClip::Decode(const AudioDevice& device, std::string name,
                                     std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return failure("the audio file is empty");
    // SDL takes the size as an int, so a larger one would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return failure("the audio file is too large");
    if (std::string refused = refusal(bytes); !refused.empty()) return failure(std::move(refused));

    // Closed here, not by the decoders: some of their failure paths leave a stream they were told to free.
    const std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> stream(
        SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose);
    if (stream == nullptr) return failure(std::string("cannot read the audio data: ") + SDL_GetError());

    if (device.IsOpen()) {
        // Converted to the output format here, once, instead of on every play.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(stream.get(), 0);
        if (chunk == nullptr)
            return failure(std::string("cannot decode the audio (") + Mix_GetError() +
                           "); expected WAV or OGG data");
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        // The chunk now holds converted bytes, so its length must be worked out from the mixer's
        // format, not the file's.
        Mix_QuerySpec(&frequency, &format, &channels);
        const auto length = static_cast<float>(chunk->alen / bytesPerSecond(frequency, format, channels));
        auto samples = std::make_unique<Samples>(chunk);
        return {std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), length, std::move(samples))),
                {}};
    }

    // Without an output nothing can be played, but the length still drives timing.
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 size = 0;
    if (SDL_LoadWAV_RW(stream.get(), 0, &spec, &buffer, &size) == nullptr)
        return failure(std::string("cannot decode the audio without an audio device (") + SDL_GetError() +
                       "); only WAV data can be measured then");
    SDL_FreeWAV(buffer);
    // Nothing was converted on this path, so the file's own format gives the length.
    const auto length = static_cast<float>(size / bytesPerSecond(spec.freq, spec.format, spec.channels));
    return {std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), length, nullptr)), {}};
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, float seconds) {
    // A negative length becomes 0, which keeps a one-shot voice's end from falling before its
    // start.
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::max(seconds, 0.0f), nullptr));
}

void RegisterAudioClipLoader(std::string_view registrant) {
    ResourceStore::RegisterLoader<const AudioClip>(registrant, {".wav", ".ogg"}, &loadClip);
}
