#pragma once
// Base of every CPU-side object the render backend mirrors on the device (meshes, textures).

#include <cstdint>
#include <memory>

/// A backend keeps its device copy keyed by Id() and refreshes it when Version() moves on. Ids are never
/// reused, so a stale cache entry can never be mistaken for a new object. Objects owned by a shared_ptr keep
/// their device copy while they live; others are dropped from the device at the end of each frame.
class GpuResource : public std::enable_shared_from_this<GpuResource> {
public:
    virtual ~GpuResource() = default;

    [[nodiscard]] std::uint64_t Id() const noexcept { return mId; }
    /// Grows whenever the device copy must be refreshed.
    [[nodiscard]] std::uint64_t Version() const noexcept { return mVersion; }

protected:
    GpuResource();
    GpuResource(const GpuResource& other);
    GpuResource& operator=(const GpuResource& other);

    void markChanged() noexcept { ++mVersion; }

private:
    std::uint64_t mId;
    std::uint64_t mVersion = 1;
};
