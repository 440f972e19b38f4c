// crowd [S=<n>] [E=<n>] [frames=<n>] [mode=engine|limit]
// Prints the timing line and the check line on stdout; the heap allocations made in frames that
// created no new bullet slot go to stderr.

#include "autoplay/Registration.h"
#include "bench/crowd/AllocationCounter.h"
#include "bench/crowd/CrowdReport.h"
#include "bench/crowd/EngineCrowd.h"
#include "bench/crowd/LimitCrowd.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Mode { Engine, Limit };

struct Options {
    crowd::CrowdConfig Config;
    Mode RunMode = Mode::Engine;
};

// Accepts a decimal number from minimum to 1000000 and leaves out unchanged on failure. For "12x"
// strtol stops at the x, so *end is not the terminator and the text is refused. Empty text needs
// its own test, since it would otherwise read as 0; a number too large for long comes back as
// LONG_MAX and fails the upper bound.
bool parseCount(const std::string& text, int minimum, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < minimum || value > 1000000) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Arguments apply from left to right, so "S=10 S=20" leaves 20, and keys not given keep the
// defaults of CrowdConfig. Parsing stops at the first bad argument.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        const std::size_t eq = arg.find('=');
        // Without '=', eq is npos and the key is the whole argument; ok then starts false and the
        // last branch rejects it.
        const std::string key = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
        bool ok = eq != std::string::npos;
        if (ok && key == "S") {
            ok = parseCount(value, 0, options.Config.Figures);
        } else if (ok && key == "E") {
            ok = parseCount(value, 0, options.Config.Enemies);
        } else if (ok && key == "frames") {
            ok = parseCount(value, 1, options.Config.Frames);
        } else if (ok && key == "mode" && (value == "engine" || value == "limit")) {
            options.RunMode = value == "engine" ? Mode::Engine : Mode::Limit;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr,
                         "crowd: bad argument '%s' (usage: crowd S=<n> E=<n> frames=<n> mode=engine|limit)\n",
                         arg.c_str());
            return false;
        }
    }
    return true;
}

std::unique_ptr<crowd::CrowdWorkload> makeWorkload(const Options& options) {
    if (options.RunMode == Mode::Limit) {
        return std::make_unique<crowd::LimitCrowd>(options.Config);
    }
    return std::make_unique<crowd::EngineCrowd>(options.Config);
}

} // namespace

int main(int argc, char** argv) {
    RegisterLayers();

    Options options;
    if (!parseOptions(argc, argv, options)) {
        return 2;
    }
    std::unique_ptr<crowd::CrowdWorkload> workload = makeWorkload(options);
    // Both parts are running totals, so only the difference between two calls describes a frame.
    auto allocations = [&workload] {
        return crowd::AllocationCounter::Count() + workload->OtherAllocations();
    };

    using WallClock = std::chrono::steady_clock;
    const int frames = options.Config.Frames;
    // Sized before the loop, so that storing a frame's time allocates nothing while allocations
    // are being counted.
    std::vector<double> frameMs(static_cast<std::size_t>(frames));
    std::uint64_t steadyAllocations = 0;
    int steadyFrames = 0;
    WallClock::time_point start = WallClock::now();
    for (int n = 1; n <= frames; ++n) {
        const std::size_t slotsBefore = workload->SlotCount();
        const std::uint64_t allocationsBefore = allocations();
        // Frames count from 1, while their times are stored from index 0.
        workload->RunFrame(n);
        const WallClock::time_point next = WallClock::now();
        frameMs[static_cast<std::size_t>(n - 1)] =
            std::chrono::duration<double, std::milli>(next - start).count();
        // A frame that added a slot may allocate, so it is left out of both the frame count and
        // the allocation sum.
        if (workload->SlotCount() == slotsBefore) {
            ++steadyFrames;
            steadyAllocations += allocations() - allocationsBefore;
        }
        // Restarts the clock after the bookkeeping above, which would otherwise be charged to the
        // next frame.
        start = WallClock::now();
    }

    const crowd::CrowdStats stats = workload->Finish();
    std::printf("%s\n%s\n", crowd::TimingLine(options.Config, frameMs, stats.BulletsPeak).c_str(),
                crowd::CheckLine(stats).c_str());
    std::fprintf(stderr, "crowd-allocations frames_without_new_slot=%d heap_allocations=%llu\n", steadyFrames,
                 static_cast<unsigned long long>(steadyAllocations));
    return 0;
}
