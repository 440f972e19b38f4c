#pragma once
// Bullets as a pool of scene objects. Slots are numbered in creation order and never destroyed;
// released slots wait for the end of the frame before they can fly again, last released first.

#include "engine/core/Component.h"

#include <cstddef>
#include <vector>

namespace crowd {

class Battle;
class Bullet;

class BulletPool final : public Component {
public:
    explicit BulletPool(Handle<Battle> battle) : mBattle(battle) {}

    /// Ages every bullet in flight, in slot order; a bullet at the end of its life is released.
    void Update() override;

    /// Launches a bullet from `from` along the unit vector `dir`; creates a slot when none is free.
    void Fire(const Vec3& from, const Vec3& dir);
    /// Takes the slot out of flight and parks it; reusable from the next frame on.
    void Release(int slot);
    /// Makes this frame's released slots available, in release order.
    void EndFrame();

    [[nodiscard]] Bullet& SlotAt(int slot) const;
    [[nodiscard]] size_t SlotCount() const noexcept { return mSlots.size(); }
    [[nodiscard]] int ActiveCount() const noexcept { return mActive; }

private:
    int createSlot();

    Handle<Battle> mBattle;
    std::vector<Handle<Bullet>> mSlots;
    std::vector<int> mFree;
    std::vector<int> mReleased;
    int mActive = 0;
};

} // namespace crowd
