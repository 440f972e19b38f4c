#pragma once
// Base of everything a Handle can name: scene objects, nodes and components.

#include <cstdint>

/// Identity of a live engine object: a slot index plus a generation, so a stale id fails its check.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] uint32_t SlotIndex() const noexcept { return mSlot; }
    [[nodiscard]] uint32_t Generation() const noexcept { return mGeneration; }

    /// The live object in slot `index` with generation `generation`, or null when it was destroyed.
    [[nodiscard]] static Object* Resolve(uint32_t index, uint32_t generation) noexcept;

private:
    uint32_t mSlot;
    uint32_t mGeneration;
};
