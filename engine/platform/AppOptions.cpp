/*
 * Turns the command line into a checked AppOptions, or into an exit code with the text to print.
 * CLI11 splits the arguments and fills strings, flags and paths; numbers and sizes arrive as text
 * and go through strict converters, so a refusal can quote what was typed. Checks that span
 * several options follow, such as size with screenshot or one output path with another. The first
 * problem found ends the parse, and the caller gets options only when every check has passed. The
 * screen size rule is a function of its own, since it can be asked with or without a known device
 * limit.
 */
#include "engine/platform/AppOptions.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace {

// Same value as App::kMisuse, but a separate constant: change both together or the exit codes
// drift apart.
constexpr int kMisuse = 2;

/// Decimal digits only (no sign, no spaces), within [min, max].
std::optional<uint64_t> parseWhole(const std::string& text, uint64_t min, uint64_t max) {
    // The largest 19-digit number, 9999999999999999999, is below 2^64, so strtoull cannot overflow
    // after this check. Leading zeros count towards the 19, and "007" reads as 7.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const uint64_t v = std::strtoull(text.c_str(), nullptr, 10);
    if (v < min || v > max) return std::nullopt;
    return v;
}

/// "540x960" -> pixels; each side 1 to 16384.
std::optional<Vec2> parseSize(const std::string& text) {
    // Splits at the first x only. In "540x960x2" the second part is "960x2", which parseWhole
    // refuses for its letter.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    const std::optional<uint64_t> w = parseWhole(text.substr(0, x), 1, 16384);
    const std::optional<uint64_t> h = parseWhole(text.substr(x + 1), 1, 16384);
    if (!w || !h) return std::nullopt;
    // Whole numbers up to 16384 are exact in a float, so nothing is rounded here.
    return Vec2(static_cast<float>(*w), static_cast<float>(*h));
}

bool endsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // The cast to unsigned char matters: tolower is undefined for a negative char, which a byte of
    // a non-ASCII path can be.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

/// Whether two paths name one file: through links, "./" and "..", or as one file reached by two names.
bool sameFile(const std::string& a, const std::string& b) {
    // An empty path means the option was not given, so two absent options never clash.
    if (a.empty() || b.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    // With both files on disk the file system itself decides, which also catches hard links that
    // no comparison of text could find. An error from equivalent counts as different.
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    // At least one file is not there yet, as is usual for an output. weakly_canonical resolves the
    // part of the path that exists and folds "." and ".." in the rest; if that fails, the plain
    // texts are compared.
    const fs::path ca = fs::weakly_canonical(a, ec);
    if (ec) return a == b;
    const fs::path cb = fs::weakly_canonical(b, ec);
    return ec ? a == b : ca == cb;
}

std::string sizeText(Vec2 size) {
    // fmt prints a whole float without a fraction, so 540 by 960 gives "540x960".
    return fmt::format("{}x{}", size.x, size.y);
}

// The empty options tell the caller not to run; the code and message say how to exit.
AppOptionsResult misuse(std::string message) {
    return {std::nullopt, kMisuse, std::move(message) + "\nRun with --help for the options."};
}

} // namespace

// Returns an empty string when the size is fine. A deviceSide of 0 means the limit is unknown and
// skips the device check.
std::string ScreenSizeProblem(Vec2 size, int deviceSide, bool screenshot) {
    if (deviceSide > 0 &&
        (size.x > static_cast<float>(deviceSide) || size.y > static_cast<float>(deviceSide)))
        return fmt::format("the device draws at most {} pixels a side (its largest texture, renderbuffer and "
                           "viewport), and this screen is {}",
                           deviceSide, sizeText(size));
    // Multiplied as doubles because a float holds whole numbers exactly only up to 16777216, which
    // is 4096x4096, the very limit tested here.
    const double pixels = static_cast<double>(size.x) * static_cast<double>(size.y);
    if (screenshot && pixels > static_cast<double>(kMostScreenshotPixels))
        return fmt::format("a screenshot holds at most {} pixels (4096x4096), and this screen has {:.0f}",
                           kMostScreenshotPixels, pixels);
    return {};
}

AppOptionsResult ParseAppOptions(int argc, const char* const* argv) {
    CLI::App cli{"Stick Squad: plays in a window where there is a display, headless otherwise."};
    cli.name(argc > 0 && argv[0] ? argv[0] : "stick_squad");
    // CLI11 keeps references to these variables and writes to them during parse, so they have to
    // outlive that call.
    AppOptions o;
    // Numbers are taken as text and converted here, for messages that say what the option wants.
    std::string frames, fps, seed, size, level, levels, samples;
    cli.add_flag("--headless", o.Headless, "no window, even where there is a display; a virtual clock");
    cli.add_flag("--autopilot", o.Autopilot,
                 "the autopilot plays in a window too; frames then last 1/fps of game time, as headless");
    cli.add_flag("--hashes", o.FrameHashes,
                 "print a hash of the simulation's state (placements, active objects) after every frame");
    // The returned handle is kept so that count() can later tell an option that was given from one
    // left at its default.
    auto* framesOpt = cli.add_option("--frames", frames, "frames to run, then stop")->type_name("N");
    auto* fpsOpt =
        cli.add_option("--fps", fps, "frames per second of the virtual clock (default 60)")->type_name("N");
    auto* seedOpt =
        cli.add_option("--seed", seed, "seed of the random generator (default 1)")->type_name("S");
    cli.add_option("--input", o.InputPath, "replay this input script")->type_name("FILE");
    cli.add_option("--record", o.RecordPath, "write the run's input to this file when it ends")
        ->type_name("FILE");
    cli.add_option("--assets", o.AssetsDir, "assets root directory")->type_name("DIR");
    cli.add_option("--scene", o.ScenePath, "scene template to load, a resource path such as Scenes/Game")
        ->type_name("PATH");
    cli.add_option("--screenshot", o.ScreenshotPath, "write the last frame to this PNG file")
        ->type_name("FILE.png");
    auto* sizeOpt =
        cli.add_option("--size", size, "screen size in pixels (default 540x960)")->type_name("WxH");
    auto* samplesOpt =
        cli.add_option("--msaa", samples,
                       "samples per pixel for smooth edges: 0, 2, 4 or 8 (default 4 in a window, "
                       "0 headless; a software rasteriser draws with none unless GAME_DEVICE_BUDGET=gpu)")
            ->type_name("N");
    cli.add_flag("--check", o.Check,
                 "validate every template and asset under the assets root, print each problem as "
                 "path:line:column: error: message, then exit");
    cli.add_flag("--json", o.Json, "with --check: print the problems as JSON for tools instead");
    cli.add_flag("--watch", o.Watch,
                 "reload changed assets while the game runs, headless too (a window always watches)");
    auto* levelOpt = cli.add_option("--level", level, "the level to start with")->type_name("N");
    auto* levelsOpt = cli.add_option("--levels", levels, "levels to play before exiting")->type_name("N");
    cli.add_flag("--memory", o.Memory,
                 "after every level, print resident memory and the live scene objects and device resources");
    cli.add_flag("--timing", o.Timing,
                 "at the end, print the steady time spent in frames (frame work), without the waits between");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        return misuse(e.what());
    }

    if (framesOpt->count()) {
        const std::optional<uint64_t> n = parseWhole(frames, 1, UINT64_MAX / 2);
        if (!n)
            return misuse(
                fmt::format("--frames: expected a whole number of frames above 0, got '{}'", frames));
        o.Frames = *n;
    }
    if (fpsOpt->count()) {
        const std::optional<uint64_t> n = parseWhole(fps, 1, 1000);
        if (!n) return misuse(fmt::format("--fps: expected frames per second from 1 to 1000, got '{}'", fps));
        o.FramesPerSecond = static_cast<float>(*n);
    }
    if (seedOpt->count()) {
        // Zero is a valid seed, and the upper bound makes the cast to 32 bits lossless.
        const std::optional<uint64_t> n = parseWhole(seed, 0, UINT32_MAX);
        if (!n)
            return misuse(
                fmt::format("--seed: expected a whole number from 0 to {}, got '{}'", UINT32_MAX, seed));
        o.Seed = static_cast<uint32_t>(*n);
    }
    if (levelOpt->count()) {
        const std::optional<uint64_t> n = parseWhole(level, 1, INT32_MAX);
        if (!n) return misuse(fmt::format("--level: expected a level number from 1, got '{}'", level));
        o.Level = static_cast<int>(*n);
    }
    if (levelsOpt->count()) {
        const std::optional<uint64_t> n = parseWhole(levels, 1, INT32_MAX);
        if (!n)
            return misuse(
                fmt::format("--levels: expected how many levels to play, from 1, got '{}'", levels));
        o.Levels = static_cast<int>(*n);
    }
    if (samplesOpt->count()) {
        const std::optional<uint64_t> n = parseWhole(samples, 0, 8);
        if (!n || (*n & (*n - 1)) != 0)
            return misuse(fmt::format("--msaa: expected 0, 2, 4 or 8 samples per pixel, got '{}'", samples));
        o.Samples = static_cast<int>(*n);
    }
    if (sizeOpt->count()) {
        o.Size = parseSize(size);
        if (!o.Size)
            return misuse(fmt::format("--size: expected WxH in pixels, such as 540x960, got '{}'", size));
    }
    // No device is known yet, hence the 0: only the screenshot limit can refuse here. With
    // --screenshot, 16384x1024 is exactly 16777216 pixels and passes, while 16384x1025 does not.
    if (const std::string problem = o.Size ? ScreenSizeProblem(*o.Size, 0, !o.ScreenshotPath.empty()) : "";
        !problem.empty())
        return misuse(fmt::format("--size {}: {}", size, problem));
    if (o.Json && !o.Check) return misuse("--json: only with --check");
    // The overload with an error code returns false instead of throwing, so a path that cannot be
    // examined is refused with the same message.
    if (std::error_code ec; !o.AssetsDir.empty() && !std::filesystem::is_directory(o.AssetsDir, ec))
        return misuse(fmt::format("--assets: '{}' is not a directory", o.AssetsDir));
    // The environment's root stands where --assets would: refused the same way, before the run looks in it.
    if (const char* env = std::getenv("GAME_ASSETS"); o.AssetsDir.empty() && env && *env)
        if (std::error_code ec; !std::filesystem::is_directory(env, ec))
            return misuse(fmt::format("GAME_ASSETS: '{}' is not a directory; set it to the assets root, or "
                                      "unset it",
                                      env));
    if (!o.ScreenshotPath.empty() && !endsWithPng(o.ScreenshotPath))
        return misuse(fmt::format("--screenshot: the file must end in .png, got '{}'", o.ScreenshotPath));
    // Outputs never overwrite the input or each other, however the paths are spelled.
    const std::pair<const char*, const std::string*> files[] = {
        {"--input", &o.InputPath}, {"--record", &o.RecordPath}, {"--screenshot", &o.ScreenshotPath}};
    // Starts at 1 because --input is only read. The pairs are record with input, then screenshot
    // with input and with record.
    for (size_t out = 1; out < std::size(files); ++out)
        for (size_t other = 0; other < out; ++other)
            if (sameFile(*files[out].second, *files[other].second))
                return misuse(fmt::format("{}: '{}' is the file of {} '{}'; write to another file",
                                          files[out].first, *files[out].second, files[other].first,
                                          *files[other].second));
    // files points into o, so the move has to come after the last use of those pointers.
    return {std::move(o), 0, {}};
}
