#include "bench/crowd/AllocationCounter.h"

// The replacement operators of this program: the benchmarks' counting ones.
#include "tests/common/AllocationCounter.h"

namespace crowd {

std::uint64_t AllocationCounter::Count() noexcept {
    return static_cast<std::uint64_t>(bench::Allocations());
}

} // namespace crowd
