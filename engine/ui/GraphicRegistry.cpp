#include "engine/ui/GraphicRegistry.h"

#include "engine/ui/Graphic.h"

int& GraphicRegistry::slotOf(Graphic& graphic) const {
    return graphic.mRegistrySlots[static_cast<std::size_t>(mKind)];
}

void GraphicRegistry::Add(Graphic& graphic) {
    int& slot = slotOf(graphic);
    const Handle<Graphic> h(graphic);
    if (slot >= 0 && static_cast<std::size_t>(slot) < mItems.size() &&
        mItems[static_cast<std::size_t>(slot)] == h)
        return;
    // Compacted before it grows: holes never outnumber the graphics by much, so steady refills stay in the
    // capacity they have.
    if (const std::size_t gone = mHoles + mDead; gone > 16 && gone * 2 > mItems.size()) compact();
    slot = static_cast<int>(mItems.size());
    mItems.push_back(h);
}

void GraphicRegistry::Remove(Graphic& graphic) {
    int& slot = slotOf(graphic);
    if (slot < 0 || static_cast<std::size_t>(slot) >= mItems.size()) return;
    Handle<Graphic>& at = mItems[static_cast<std::size_t>(slot)];
    if (at == Handle<Graphic>(graphic)) {
        at.Reset();
        ++mHoles;
    }
    slot = -1;
}

void GraphicRegistry::compact() {
    std::size_t kept = 0;
    for (const Handle<Graphic>& h : mItems) {
        Graphic* g = h.Get();
        if (!g) continue; // a hole, or a graphic destroyed without leaving
        slotOf(*g) = static_cast<int>(kept);
        mItems[kept++] = h;
    }
    mItems.resize(kept);
    mHoles = 0;
    mDead = 0;
}
