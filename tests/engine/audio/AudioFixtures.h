/*
 * Supplies the audio tests with clip data and paths. MakeWav writes a 44-byte header followed by
 * the tone's samples, so tests can patch or cut it at known offsets; the other helpers read a
 * file's bytes and find the assets and fixture folders from this header's own location.
 */
#pragma once
// Clip data for the audio tests: WAV bytes made in memory, and files read from disk.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace audio_fixtures {

/// A PCM WAV file of `frames` frames of a 440 Hz tone; bits is 8 or 16.
inline std::vector<std::uint8_t> MakeWav(int rate, int channels, int bits, int frames) {
    // One frame holds a sample for each channel: 16-bit stereo takes 4 bytes, 8-bit mono takes 1.
    const int frameBytes = channels * bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(frames * frameBytes);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    // Writes exactly four characters, so a chunk name must have four; "fmt " needs its trailing
    // space.
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(s[i]));
    };
    // WAV numbers are little-endian, so the low byte goes out first: 0x01020304 becomes 04 03 02
    // 01.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint32_t v) {
        for (int i = 0; i < 2; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    text("RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 44 + dataBytes - 8.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1); // PCM
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, for example 44100 * 4 = 176400 for 16-bit stereo.
    u32(static_cast<std::uint32_t>(rate * frameBytes));
    u16(static_cast<std::uint32_t>(frameBytes));
    u16(static_cast<std::uint32_t>(bits));
    text("data");
    u32(dataBytes);
    for (int i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                // 8-bit WAV samples are unsigned around 128, so half amplitude gives values from
                // 64 to 192. 16-bit samples are signed, and the casts below keep their two's
                // complement bits.
                out.push_back(static_cast<std::uint8_t>(128 + std::lround(v * 127)));
            } else {
                u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
            }
        }
    }
    return out;
}

// A file that cannot be opened gives an empty vector, not an error, so callers check for that.
inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::filesystem::path AssetsRoot() {
    if (const char* root = std::getenv("GAME_ASSETS")) return root;
    const std::filesystem::path repository =
        std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "..";
    return (repository / "assets").lexically_normal();
}

/// Files that live next to these tests.
inline std::filesystem::path FixturePath(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path() / name;
}

} // namespace audio_fixtures
