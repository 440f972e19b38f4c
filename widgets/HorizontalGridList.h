#pragma once
// A list in a grid layout group that fills columns of the container's height: children copied from an
// example item, recycled when the list is cleared, and the container's width following the number of
// columns. Items added without resizing wait as pending items and become children at the next resize, so a
// long list is filled once, at the size it will have.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "widgets/ListChildren.h"

#include <deque>

class GridLayoutGroup;

class HorizontalGridList : public Component {
public:
    using CallBack = list_children::ChildCallBack;

    /// An item waiting for its child.
    struct ItemPair {
        Handle<Node> Child; // the example to copy
        CallBack CB;
        Any Param;
    };

    Handle<GridLayoutGroup> Content;

    /// Takes a child (the oldest cleared one, or a copy of `childExample`), puts it under the container,
    /// calls `callBack` and resizes the container.
    void addChild(Node& childExample, const CallBack& callBack, const Any& param);
    /// Queues an item; its child is made by the next ResizeContent.
    void AddChildWithoutResizeContent(Node& childExample, const CallBack& callBack, const Any& param);
    /// The container's width becomes that of the live and pending items in as many rows as its height holds
    /// (at least one), plus the left and right padding; its height stays. Then every pending item becomes a
    /// live child, in the order queued, each placed after the live children before its callback runs.
    void ResizeContent();
    /// Deactivates the live children into the buffer, oldest first; pending items stay queued.
    void ClearChild();

    [[nodiscard]] const list_children::Live& Childs() const noexcept { return mChild; }
    [[nodiscard]] const list_children::Buffer& ChildQueue() const noexcept { return mChildQueue; }
    [[nodiscard]] size_t PendingCount() const noexcept { return mItemPairs.size(); }

    static void Reflect(Fields& f);

private:
    void materialise(UINode& container);

    list_children::Live mChild;
    list_children::Buffer mChildQueue;
    std::deque<ItemPair> mItemPairs; // oldest first
};
