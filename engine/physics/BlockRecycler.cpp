#include "engine/physics/BlockRecycler.h"

#include "engine/core/Assert.h"

#include <cstdlib>

namespace {
// A block is preceded by its header: the size class (0: not recycled) and the pointer the heap gave.
struct Header {
    size_t Class;
    void* Heap;
};
static_assert(sizeof(Header) <= 16, "the header fits the 16 bytes kept before each block");

Header& headerOf(void* block) {
    return *reinterpret_cast<Header*>(static_cast<char*>(block) - sizeof(Header));
}
} // namespace

BlockRecycler& BlockRecycler::Get() {
    // Deliberately immortal: Bullet may free blocks after static destructors have begun.
    static BlockRecycler* const recycler = new BlockRecycler();
    return *recycler;
}

BlockRecycler::~BlockRecycler() {
    for (void* block : mFree) {
        while (block) {
            void* next = *static_cast<void**>(block);
            std::free(headerOf(block).Heap);
            block = next;
        }
    }
}

void* BlockRecycler::heapBlock(size_t size) noexcept {
    // Not malloc: the web's aligns to 8 bytes only (glibc's posix_memalign to 16 is its malloc).
    void* heap = nullptr;
    return posix_memalign(&heap, kHeader, size) == 0 ? heap : nullptr;
}

size_t BlockRecycler::classOf(size_t size) noexcept {
    const size_t cls = (size + kGranule - 1) / kGranule;
    return cls >= 1 && cls <= kClasses ? cls : 0;
}

void* BlockRecycler::fresh(size_t cls) {
    void* heap = heapBlock(kHeader + cls * kGranule);
    if (!heap) return nullptr;
    ++mHeapBlocks;
    ++mMade[cls - 1];
    void* block = static_cast<char*>(heap) + kHeader;
    headerOf(block) = {cls, heap};
    return block;
}

void* BlockRecycler::Allocate(size_t size, size_t alignment) {
    if (alignment <= kHeader) {
        if (const size_t cls = classOf(size)) {
            if (void* block = mFree[cls - 1]) {
                mFree[cls - 1] = *static_cast<void**>(block);
                return block;
            }
            return fresh(cls);
        }
    }
    // large or over-aligned: straight from the heap, back to it when freed
    GAME_ASSERT((alignment & (alignment - 1)) == 0, "alignment must be a power of two");
    const size_t pad = alignment > kHeader ? alignment : kHeader;
    void* heap = heapBlock(pad + size + (alignment > kHeader ? alignment : 0));
    if (!heap) return nullptr;
    ++mHeapBlocks;
    const auto start = reinterpret_cast<uintptr_t>(heap) + kHeader;
    void* block = reinterpret_cast<void*>((start + pad - 1) & ~(uintptr_t(pad) - 1));
    headerOf(block) = {0, heap};
    return block;
}

void BlockRecycler::Free(void* block) noexcept {
    if (!block) return;
    const Header header = headerOf(block);
    if (header.Class == 0) {
        std::free(header.Heap);
        return;
    }
    *static_cast<void**>(block) = mFree[header.Class - 1];
    mFree[header.Class - 1] = block;
}

void BlockRecycler::Provide(size_t size, uint64_t count) {
    const size_t cls = classOf(size);
    if (cls == 0) return;
    while (mMade[cls - 1] < count) {
        void* block = fresh(cls);
        if (!block) return;
        Free(block);
    }
}
