#pragma once
// The game executable's command line.

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>

/// Everything the command line can set; "unset" leaves the choice to an input script or the default.
struct AppOptions {
    bool Headless = false;                ///< no window even where there is a display
    bool Autopilot = false;               ///< the autopilot plays in a window too, on the virtual clock
    bool FrameHashes = false;             ///< print a hash of the scene's state after every frame
    std::optional<uint64_t> Frames;       ///< unset: until quit, the script's end, or the headless limit
    std::optional<float> FramesPerSecond; ///< virtual frame rate; unset: the script's, else 60
    std::optional<uint32_t> Seed;         ///< unset: the script's, else 1
    std::optional<Vec2> Size; ///< screen pixels (window: its first size); unset: the script's, else 540 x 960
    std::string InputPath;    ///< replay this input script
    std::string RecordPath;   ///< write the run's input here when it ends
    std::string AssetsDir;    ///< the assets root
    std::string ScenePath;    ///< scene template (resource path); empty: an empty scene
    std::string DefaultScenePath; ///< the scene an input script without a "scene" line was recorded in
    std::string ScreenshotPath;   ///< PNG of what the last frame shows
    std::optional<int> Samples;   ///< multisampling of the screen; unset: 4 in a window, none headless
    bool Check = false;           ///< validate every template and asset, then exit
    bool Json = false;            ///< with Check: the problems as one JSON document on stdout
    bool Watch = false;           ///< watch the assets and reload changes headless too (a window always does)
    std::optional<int> Level;     ///< the level to start with (the game reads it)
    std::optional<int> Levels;    ///< levels to play before exiting (the game reads it)
    bool Memory = false;          ///< a line on memory and live objects after every level (soak runs)
    bool Timing = false;          ///< a line at the end on the steady time the frames took (frame work)
};

/// The most pixels a screenshot's screen may have (4096 x 4096): a run that takes one holds about 20 bytes a
/// pixel (the device's surface and buffers, the copy read back, the PNG), 480 MB at this size.
constexpr uint64_t kMostScreenshotPixels = uint64_t{4096} * 4096;

/// Why a screen of `size` pixels cannot be had, or empty: a side longer than `deviceSide` (what the device
/// draws; 0 when not known yet), or, with a screenshot, more than kMostScreenshotPixels.
[[nodiscard]] std::string ScreenSizeProblem(Vec2 size, int deviceSide, bool screenshot);

struct AppOptionsResult {
    std::optional<AppOptions> Options; ///< empty after an error or --help
    int ExitCode = 0;                  ///< 2 after an error, 0 after --help
    std::string Message;               ///< the error (naming the option), or the help text
};
/// argv[0] is the program name.
[[nodiscard]] AppOptionsResult ParseAppOptions(int argc, const char* const* argv);
