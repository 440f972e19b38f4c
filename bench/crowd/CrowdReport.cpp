/*
 * Formats a run's results as two text lines, without printing them. The timing line reduces the
 * frame times to a mean and a 99th percentile; the check line only writes out counters gathered
 * elsewhere.
 */
#include "bench/crowd/CrowdReport.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace crowd {

std::string TimingLine(const CrowdConfig& config, const std::vector<double>& frameMs,
                       std::int64_t bulletsPeak) {
    double mean = 0.0;
    double p99 = 0.0;
    // With no frames both figures stay 0, which avoids a division by zero and an index below the
    // first element.
    if (!frameMs.empty()) {
        for (double ms : frameMs) {
            mean += ms;
        }
        mean /= static_cast<double>(frameMs.size());
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        // nearest rank: the ceil(0.99 n)-th smallest, 1-based
        const std::size_t rank = (sorted.size() * 99 + 99) / 100;
        // The rank is 1-based: 600 frames give 59499 / 100 = 594, so index 593; a single frame
        // gives rank 1, index 0.
        p99 = sorted[rank - 1];
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "crowd S=%d E=%d frames=%d ms_per_frame=%.4f p99=%.4f bullets_peak=%" PRId64,
                  config.Figures, config.Enemies, config.Frames, mean, p99, bulletsPeak);
    return line;
}

std::string CheckLine(const CrowdStats& stats) {
    char line[512];
    std::snprintf(
        line, sizeof line,
        "crowd-check fired=%" PRId64 " hits=%" PRId64 " kills=%" PRId64 " waves=%" PRId64
        " targeted_figure_frames=%" PRId64 " first_fire_frame=%d last_fire_frame=%d active_end=%" PRId64
        " squad_z=%.4f facing_sum=%.4f",
        stats.Fired, stats.Hits, stats.Kills, stats.Waves, stats.TargetedFigureFrames, stats.FirstFireFrame,
        stats.LastFireFrame, stats.ActiveEnd, static_cast<double>(stats.SquadZ), stats.FacingSum);
    return line;
}

} // namespace crowd
