#pragma once
// Limits that keep hostile or broken content from exhausting memory or time. Each is far above any real
// asset of the game; docs/limits.md lists them for designers.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace limits {

constexpr std::uintmax_t kMiB = 1024 * 1024;

/// The largest file the store reads for an extension ("json", "png"); checked before reading.
[[nodiscard]] constexpr std::uintmax_t MaxFileBytes(std::string_view extension) {
    if (extension == ".png" || extension == ".jpg") return 16 * kMiB;
    if (extension == ".wav" || extension == ".ogg") return 64 * kMiB;
    if (extension == ".ttf") return 32 * kMiB;
    if (extension == ".json") return 8 * kMiB;
    return 1 * kMiB; // materials, clips, shaders, render textures
}

/// Width and height of an image texture, in pixels (what every phone GPU can sample).
constexpr int kMaxTextureSize = 4096;
/// Scene objects one template may create, nested templates included.
constexpr std::uint32_t kMaxTemplateObjects = 100000;
/// Levels of arrays and objects one JSON file may nest.
constexpr int kMaxJsonDepth = 200;
/// Assets whose loads may be in progress at once: a template including one including one ...
constexpr std::size_t kMaxNestedLoads = 64;
/// The shortest clip length, in seconds: shorter loops would pass thousands of times in one frame.
constexpr float kMinClipLength = 0.001f;
/// Particles one emitter may hold at once, and emit in one burst.
constexpr int kMaxParticles = 10000;
/// Problems listed for one file; the rest are counted in one line "... and N more".
constexpr std::size_t kMaxProblemsPerFile = 100;
/// Problems the check lists in all; the rest are counted in one last line.
constexpr std::size_t kMaxCheckProblems = 1000;
/// Levels of scene objects one template may nest, nested templates included: every frame places a node
/// through each of its parents.
constexpr int kMaxObjectDepth = 64;

} // namespace limits
