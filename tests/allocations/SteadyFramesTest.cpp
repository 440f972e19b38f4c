// The horde level played by the autopilot under a counting allocator: a frame that creates no scene object
// allocates nothing, from the level's load to its window. A failure lists each allocation with its frame
// and call stack.

#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "framework/UIManager.h"
#include "game/flow/GameManager.h"
#include "tests/common/AllocationCounter.h"
#include "tests/common/GameScene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kHordeLevel = 6;
constexpr int kFrameLimit = 60 * 90;

/// The stacks of the allocations seen while armed, kept in fixed storage: recording must not allocate.
class AllocationLog {
public:
    static constexpr int kMaxKept = 400;
    static constexpr int kDepth = 28;

    static AllocationLog& Instance() {
        static AllocationLog log;
        return log;
    }

    void Arm(int frame) {
        mFrame = frame;
        bench::tAllocationHook = &AllocationLog::record;
    }
    static void Disarm() { bench::tAllocationHook = nullptr; }
    [[nodiscard]] int Count() const noexcept { return mCount; }
    /// Forgets the allocations recorded after the first `count`.
    void Forget(int count) noexcept { mCount = std::min(mCount, count); }

    /// One paragraph per call stack: how many allocations it made, in which frames, and the stack from the
    /// allocation up to the test.
    [[nodiscard]] std::string Describe() const {
        std::vector<std::pair<std::string, std::vector<int>>> stacks; // stack text, frames
        for (int i = 0; i < std::min(mCount, kMaxKept); ++i) {
            const Entry& e = mEntries[static_cast<std::size_t>(i)];
            std::string text;
            const std::unique_ptr<char*, decltype(&std::free)> symbols(
                backtrace_symbols(e.Stack.data(), e.Depth), &std::free);
            for (int f = 2; f < e.Depth && symbols; ++f) { // past the hook and the allocator
                const std::string line = demangled(symbols.get()[f]);
                if (line.find("_Test::TestBody") != std::string::npos) break;
                text += "  " + line + "\n";
            }
            const auto same =
                std::find_if(stacks.begin(), stacks.end(), [&](const auto& s) { return s.first == text; });
            if (same == stacks.end())
                stacks.emplace_back(text, std::vector<int>{e.Frame});
            else
                same->second.push_back(e.Frame);
        }
        std::string out;
        for (const auto& [text, frames] : stacks) {
            out += std::to_string(frames.size()) + " in frames";
            for (std::size_t i = 0; i < std::min<std::size_t>(frames.size(), 8); ++i)
                out += " " + std::to_string(frames[i]);
            out += frames.size() > 8 ? " ...:\n" : ":\n";
            out += text;
        }
        if (mCount > kMaxKept) out += "... and " + std::to_string(mCount - kMaxKept) + " more allocations\n";
        return out;
    }

private:
    struct Entry {
        int Frame = 0;
        std::size_t Size = 0;
        int Depth = 0;
        std::array<void*, kDepth> Stack{};
    };

    AllocationLog() {
        std::array<void*, 2> warm{};
        (void)backtrace(warm.data(), 2); // its first call loads the unwinder, which allocates
    }

    static void record(std::size_t size) {
        AllocationLog& log = Instance();
        if (log.mCount < kMaxKept) {
            Entry& e = log.mEntries[static_cast<std::size_t>(log.mCount)];
            e.Frame = log.mFrame;
            e.Size = size;
            e.Depth = backtrace(e.Stack.data(), kDepth);
        }
        ++log.mCount;
    }

    /// "binary(_ZN4Name6methodEv+0x1c) [0x...]" with the mangled name spelled out.
    static std::string demangled(const char* line) {
        std::string text = line;
        const auto open = text.find('(');
        const auto plus = text.find('+', open);
        if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
        int status = 0;
        const std::unique_ptr<char, decltype(&std::free)> name(
            abi::__cxa_demangle(text.substr(open + 1, plus - open - 1).c_str(), nullptr, nullptr, &status),
            &std::free);
        return status == 0 && name ? std::string(name.get()) : text;
    }

    int mFrame = 0;
    int mCount = 0;
    std::array<Entry, kMaxKept> mEntries{};
};

} // namespace

/// Level 6 from a new game, then again in the same scene: the second run is asserted, so that lists the
/// engine keeps for the whole game have grown to their size (as they do in the first minute of play) and
/// what is left is what the level's frames themselves allocate.
TEST(SteadyFrames, TheHordeAllocatesNothingInFramesThatCreateNoObject) {
    LogCapture quiet;
    SceneRunner run;
    Scene& scene = run.scene();
    ASSERT_TRUE(StartGameScene(scene, kHordeLevel));
    const auto play = [&](Autopilot& pilot, const auto& eachFrame) {
        for (int frame = 0; frame < kFrameLimit && !pilot.Done(); ++frame)
            eachFrame(frame, [&] {
                const Autopilot::Pointer p = pilot.Step();
                Input::Current().FeedPointer(p.Held, p.Position);
                run.Frames(1);
            });
    };
    {
        Autopilot warm(1);
        play(warm, [](int, const auto& step) { step(); });
        ASSERT_TRUE(warm.Done()) << "the first run did not end";
        ASSERT_EQ(warm.Reports()[0].Window, "FinishUI");
    }
    GameManager::Instance->Restart();
    UIManager::Instance().Close("FinishUI");

    AllocationLog& log = AllocationLog::Instance();
    Autopilot pilot(1);
    int steadyFrames = 0;
    int allocatingFrames = 0;
    play(pilot, [&](int frame, const auto& step) {
        if (frame == 0) { // the load's own frame: the old level goes, the new one starts
            step();
            return;
        }
        const uint64_t created = scene.ObjectsCreated();
        const int kept = log.Count();
        const long long before = bench::Allocations();
        log.Arm(frame);
        step();
        AllocationLog::Disarm();
        if (scene.ObjectsCreated() != created) {
            log.Forget(kept); // making an object may allocate
            return;
        }
        ++steadyFrames;
        if (bench::Allocations() != before) ++allocatingFrames;
    });
    ASSERT_TRUE(pilot.Done()) << "the second run did not end";
    EXPECT_EQ(pilot.Reports()[0].Window, "FinishUI");
    EXPECT_GT(steadyFrames, 3000) << "the boss fight's hits make objects again";
    EXPECT_EQ(allocatingFrames, 0) << log.Describe();
}
