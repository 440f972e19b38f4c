#pragma once
// The process's memory as the system counts it, for soak runs that watch for growth.

#include <cstdint>
#include <optional>

struct ProcessMemory {
    uint64_t Resident = 0; ///< bytes in RAM now
    uint64_t Peak = 0;     ///< the most bytes in RAM at any time so far

    /// Empty where the system does not tell (anything but Linux).
    [[nodiscard]] static std::optional<ProcessMemory> Read();
};
