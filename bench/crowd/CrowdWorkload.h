#pragma once
// One way of running the crowd workload, frame by frame; the driver times it and prints its counters.

#include <cstddef>
#include <cstdint>

namespace crowd {

/// The counters of the check line, gathered while the frames run.
struct CrowdStats {
    std::int64_t Fired = 0;
    std::int64_t Hits = 0;
    std::int64_t Kills = 0;
    std::int64_t Waves = 0;
    std::int64_t TargetedFigureFrames = 0;
    int FirstFireFrame = -1;
    int LastFireFrame = -1;
    std::int64_t BulletsPeak = 0;
    // filled in from the final state by Finish()
    std::int64_t ActiveEnd = 0;
    float SquadZ = 0.0f;
    double FacingSum = 0.0;
};

struct CrowdConfig {
    int Figures = 200;
    int Enemies = 50;
    int Frames = 600;
};

class CrowdWorkload {
public:
    virtual ~CrowdWorkload() = default;

    /// Runs frame n (1-based): hits, respawn, bullets, figures, targeting, firing, collision update.
    virtual void RunFrame(int frame) = 0;
    /// Bullet pool slots created so far; a frame that creates none must not allocate.
    [[nodiscard]] virtual std::size_t SlotCount() const = 0;
    /// Heap blocks taken so far outside operator new (a library's own allocator).
    [[nodiscard]] virtual std::uint64_t OtherAllocations() const { return 0; }
    /// The counters with the end-of-run fields taken from the current state.
    [[nodiscard]] virtual CrowdStats Finish() const = 0;
};

} // namespace crowd
