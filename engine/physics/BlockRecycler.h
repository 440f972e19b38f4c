#pragma once
// The heap under Bullet. Small blocks are kept once freed and handed out again for the same size:
// Bullet frees and takes tree nodes whenever a body moves between its resting and moving trees, and
// recycling them keeps steady frames off the heap.

#include <array>
#include <cstddef>
#include <cstdint>

class BlockRecycler {
public:
    /// The one under Bullet; it is never destroyed, so blocks freed late in shutdown still find it.
    [[nodiscard]] static BlockRecycler& Get();

    BlockRecycler() = default;
    /// Returns the waiting blocks to the heap; every block handed out must have come back.
    ~BlockRecycler();
    BlockRecycler(const BlockRecycler&) = delete;
    BlockRecycler& operator=(const BlockRecycler&) = delete;

    /// A block of `size` bytes aligned to `alignment` (a power of two).
    [[nodiscard]] void* Allocate(size_t size, size_t alignment);
    /// Takes only blocks from Allocate (or null).
    void Free(void* block) noexcept;
    /// Makes sure at least `count` blocks of `size` bytes exist, in use or waiting, taking the missing
    /// ones from the heap now rather than in some later step.
    void Provide(size_t size, uint64_t count);
    /// Blocks taken from the heap so far; recycled ones are not counted again.
    [[nodiscard]] uint64_t HeapBlocks() const noexcept { return mHeapBlocks; }

private:
    static constexpr size_t kHeader = 16;  // class and heap pointer; keeps 16-byte alignment
    static constexpr size_t kGranule = 16; // size classes are this far apart
    static constexpr size_t kClasses = 64; // up to 1 KiB; larger blocks go straight back to the heap

    [[nodiscard]] static size_t classOf(size_t size) noexcept;
    /// `size` bytes from the heap, aligned to kHeader; null when it has none.
    [[nodiscard]] static void* heapBlock(size_t size) noexcept;
    void* fresh(size_t cls);

    std::array<void*, kClasses> mFree{};    // per class, a list linked through the blocks themselves
    std::array<uint64_t, kClasses> mMade{}; // per class, blocks ever taken from the heap
    uint64_t mHeapBlocks = 0;
};
