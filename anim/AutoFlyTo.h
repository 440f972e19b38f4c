#pragma once
// A group of flying items: AddItem launches a copy of the item template from a start point towards the
// group's target; finished items go back into a first-in first-out pool under the group's node, so the
// template is copied only when every earlier item is still in flight. OnHitTarget is called once per
// arrival. The group deactivates its own object when its last item lands (before that item's callback);
// the caller activates it again before adding more.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

#include <deque>
#include <functional>
#include <vector>

class AutoFlyTo : public Component {
public:
    using HitCallBack = std::function<void()>;

    Handle<Node> Item;       // the item template: a node with an AutoFlyItem, kept inactive
    Handle<Node> Target;     // handed to each new item
    HitCallBack OnHitTarget; // once for every item that ends its flight

    /// Items already in flight keep the target they were given.
    void SetTarget(Handle<Node> target) { Target = target; }
    /// Launches one item from a position (a screen point for UI items, else a world position).
    void AddItem(const Vec3& startPos);

    [[nodiscard]] size_t InFlight() const noexcept { return mItems.size(); }
    [[nodiscard]] size_t Pooled() const noexcept { return mItemPool.size(); }

    static void Reflect(Fields& f);

private:
    [[nodiscard]] Node* takeItem();
    void onItemEnd(Handle<Node> item);

    std::deque<Handle<Node>> mItemPool; // finished items, inactive
    std::vector<Handle<Node>> mItems;   // in flight, in the order they were added
};
