#pragma once
// Counts every heap allocation made through operator new in this program (the replacement operators
// live in AllocationCounter.cpp), so the driver can prove that steady frames allocate nothing.

#include <cstdint>

namespace crowd {

class AllocationCounter {
public:
    /// Allocations since the program started.
    [[nodiscard]] static std::uint64_t Count() noexcept;
};

} // namespace crowd
