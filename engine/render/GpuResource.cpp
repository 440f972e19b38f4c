#include "engine/render/GpuResource.h"

namespace {
std::uint64_t nextId() {
    static std::uint64_t counter = 0;
    return ++counter;
}
} // namespace

GpuResource::GpuResource() : mId(nextId()) {
}

// A copy is a new resource: it gets its own id and its own device copy.
GpuResource::GpuResource(const GpuResource& /*other*/)
    : std::enable_shared_from_this<GpuResource>(), mId(nextId()) {
}

GpuResource& GpuResource::operator=(const GpuResource& /*other*/) {
    markChanged();
    return *this;
}
