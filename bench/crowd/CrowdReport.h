#pragma once
// The two output lines of a run.

#include "bench/crowd/CrowdWorkload.h"

#include <string>
#include <vector>

namespace crowd {

/// "crowd S=.. E=.. frames=.. ms_per_frame=<mean> p99=<nearest rank> bullets_peak=.."; times in ms.
[[nodiscard]] std::string TimingLine(const CrowdConfig& config, const std::vector<double>& frameMs,
                                     std::int64_t bulletsPeak);
/// "crowd-check fired=.. hits=.. ..": the numbers every mode must reproduce exactly.
[[nodiscard]] std::string CheckLine(const CrowdStats& stats);

} // namespace crowd
