#pragma once
// The graphics a system keeps while they are enabled, in the order they registered. Adding and removing take
// constant time: a graphic knows where it sits in each registry, and a removal leaves a hole that a later
// compaction closes without changing the order of the rest. A list cleared and refilled costs its rows, not
// their square.

#include "engine/core/Handle.h"

#include <cstddef>
#include <vector>

class Graphic;

class GraphicRegistry {
public:
    /// The graphics register with the event system and the canvas: each registry keeps its own place.
    enum class Kind { Events, Canvas };

    explicit GraphicRegistry(Kind kind) : mKind(kind) {}
    GraphicRegistry(const GraphicRegistry&) = delete;
    GraphicRegistry& operator=(const GraphicRegistry&) = delete;

    /// Appends the graphic; one already registered keeps its place.
    void Add(Graphic& graphic);
    void Remove(Graphic& graphic);

    /// Calls `visit` with each live graphic in registration order. `visit` must not add or remove graphics.
    template <class F> void ForEach(F&& visit) const {
        for (const Handle<Graphic>& h : mItems) {
            if (Graphic* g = h.Get())
                visit(*g);
            else if (!h.IsEmpty())
                ++mDead;
        }
    }

private:
    [[nodiscard]] int& slotOf(Graphic& graphic) const;
    void compact();

    Kind mKind;
    std::vector<Handle<Graphic>> mItems; // registration order; empty handles are holes
    std::size_t mHoles = 0;
    mutable std::size_t mDead = 0; // graphics met destroyed without having left (counted at each meeting)
};
