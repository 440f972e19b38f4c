/*
 * Scans the kernel's status text for this process line by line and turns two of its figures into
 * bytes, giving a result only when both were found.
 */
#include "engine/platform/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

std::optional<ProcessMemory> ProcessMemory::Read() {
    // /proc/self/status gives both figures in kB: "VmRSS:  151428 kB", "VmHWM:  153200 kB".
    std::ifstream status("/proc/self/status");
    if (!status) return std::nullopt;
    ProcessMemory m;
    bool resident = false, peak = false;
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string key;
        uint64_t kb = 0;
        fields >> key >> kb;
        if (key == "VmRSS:") {
            // 151428 kB becomes 151428 * 1024 = 155062272 bytes.
            m.Resident = kb * 1024;
            resident = true;
        } else if (key == "VmHWM:") {
            m.Peak = kb * 1024;
            peak = true;
        }
    }
    if (!resident || !peak) return std::nullopt;
    return m;
}
