/*
 * Checks when a freed block is reused and when the heap is asked again, told apart by a count of
 * heap blocks that does not fall on Free.
 */
#include "engine/physics/BlockRecycler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(BlockRecycler, HandsAFreedBlockOutAgainForTheSameSizeClassOnly) {
    BlockRecycler recycler;
    void* a = recycler.Allocate(40, 16);
    recycler.Free(a);
    EXPECT_EQ(recycler.Allocate(33, 16), a) << "33 and 40 bytes share a class";
    void* b = recycler.Allocate(60, 16);
    EXPECT_NE(b, a);
    // a is handed out again by now, so the 60-byte request made the second heap block.
    EXPECT_EQ(recycler.HeapBlocks(), 2u);
    recycler.Free(a);
    recycler.Free(b);
}

TEST(BlockRecycler, AlignsEveryBlockAndSendsLargeOnesBackToTheHeap) {
    struct BlockCase {
        const char* Name;
        size_t Size, Alignment;
        bool Recycled;
    };
    const BlockCase cases[] = {
        {"small", 48, 16, true},    {"empty", 0, 16, false},         {"largest class", 1024, 16, true},
        {"large", 4096, 16, false}, {"over-aligned", 48, 64, false},
    };
    for (const BlockCase& c : cases) {
        BlockRecycler recycler;
        void* block = recycler.Allocate(c.Size, c.Alignment);
        // Null would pass the alignment check below, since 0 is a multiple of any alignment.
        ASSERT_NE(block, nullptr) << c.Name;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.Alignment, 0u) << c.Name;
        recycler.Free(block);
        void* again = recycler.Allocate(c.Size, c.Alignment);
        // The count decides, not the pointer, as the heap may return the same address for the
        // second request.
        EXPECT_EQ(recycler.HeapBlocks(), c.Recycled ? 1u : 2u) << c.Name;
        recycler.Free(again);
    }
}

TEST(BlockRecycler, ProvidedBlocksCoverLaterDemandWithoutTheHeap) {
    BlockRecycler recycler;
    void* held = recycler.Allocate(64, 16);
    recycler.Provide(64, 5); // one is in use, four more are made
    EXPECT_EQ(recycler.HeapBlocks(), 5u);
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i)
        blocks.push_back(recycler.Allocate(64, 16));
    EXPECT_EQ(recycler.HeapBlocks(), 5u);
    blocks.push_back(recycler.Allocate(64, 16));
    EXPECT_EQ(recycler.HeapBlocks(), 6u) << "the sixth needs the heap";
    // Every block goes back before the recycler is destroyed at the end of the test.
    recycler.Free(held);
    for (void* b : blocks)
        recycler.Free(b);
}
