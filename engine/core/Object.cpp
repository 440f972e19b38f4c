#include "engine/core/Object.h"

#include <vector>

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slots are reused with a new generation; the table outlives every scene so stale handles stay checkable.
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}
} // namespace

Object::Object() {
    SlotTable& t = Table();
    if (!t.free.empty()) {
        mSlot = t.free.back();
        t.free.pop_back();
    } else {
        mSlot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        // The free list never outgrows the slots: room for all of them, so a destroy allocates nothing.
        if (t.free.capacity() < t.slots.capacity()) t.free.reserve(t.slots.capacity());
    }
    Slot& s = t.slots[mSlot];
    s.object = this;
    mGeneration = s.generation;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.slots[mSlot];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(mSlot);
}

Object* Object::Resolve(uint32_t index, uint32_t generation) noexcept {
    const SlotTable& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
}
