#pragma once
// The recycling and sizing the layout lists share. A list keeps its live children in the order added and the
// children it cleared in a first-in-first-out buffer; adding takes the oldest buffered child first. Cleared
// children are only deactivated: they stay under the container for reuse.

#include "engine/core/Any.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/UINode.h"

#include <functional>
#include <vector>

class Component;
class LayoutGroup;

namespace list_children {

using Live = std::vector<Handle<Node>>;

/// The cleared children, first in first out, in storage that a steady clear-and-refill reuses: taking from
/// the front only moves a mark, and the space before it is reclaimed when the back needs room.
class Buffer {
public:
    [[nodiscard]] bool empty() const noexcept { return mHead == mItems.size(); }
    [[nodiscard]] size_t size() const noexcept { return mItems.size() - mHead; }
    [[nodiscard]] const Handle<Node>& front() const { return mItems[mHead]; }
    void pop_front();
    void push_back(const Handle<Node>& child);
    void emplace_back(Node& child) { push_back(Handle<Node>(child)); }
    [[nodiscard]] auto begin() const noexcept { return mItems.begin() + static_cast<std::ptrdiff_t>(mHead); }
    [[nodiscard]] auto end() const noexcept { return mItems.end(); }

private:
    std::vector<Handle<Node>> mItems;
    size_t mHead = 0; // mItems before it are taken
};
/// Fills a new or reused child; `param` is the caller's, handed on unchanged.
using ChildCallBack = std::function<void(Node& child, const Any& param)>;

/// Where an added child goes among the container's children: left where it is (a new copy comes last, a
/// reused child keeps its place), or right after the live children, set before or after the callback runs.
enum class SiblingPlace { Keep, BeforeCallBack, AfterCallBack };
struct AddSteps {
    bool Activate = false; // also a new copy of an inactive example
    SiblingPlace Place = SiblingPlace::Keep;
};

/// The container of a list: the UI node of its `Content` group; null, with an error naming `list`'s Content,
/// when the group is not set or not on a UI node.
[[nodiscard]] UINode* ContainerOf(const Component& list, const LayoutGroup* content);

/// The oldest buffered child, set active; with an empty buffer a new copy of `example` under `container`,
/// with the example's active state. Children destroyed by someone else meanwhile are skipped.
Node& Take(Buffer& buffer, Node& example, Node& container);

/// Takes a child, puts it under `container` keeping its local placement, calls `callBack` with it and `param`
/// (an empty callback is skipped) and appends it to the live children, with `steps`.
Node& Add(Live& live, Buffer& buffer, Node& example, UINode& container, const ChildCallBack& callBack,
          const Any& param, AddSteps steps);

/// Each live child in order is set inactive and appended to the buffer; then no child is live.
void Clear(Live& live, Buffer& buffer);

/// The sum of the live children's sizes along `axis` (0 width, 1 height) and `spacing` between neighbours;
/// an empty list is 0 long.
[[nodiscard]] float LineLength(const Live& live, int axis, float spacing);

/// How many cells of `cell` pixels, `spacing` apart, fit in `room`: (room + spacing) / (cell + spacing)
/// rounded down, and at least one, so that a container narrower than a cell still shows its children.
[[nodiscard]] int CellsAcross(float room, float cell, float spacing);

/// The length of `count` cells in lines of `perLine`: lines × cell + spacing × (lines − 1), 0 without cells.
[[nodiscard]] float GridLength(size_t count, int perLine, float cell, float spacing);

/// Sets the size along `axis`, the other component re-read just before, in one write.
void SetSizeAlong(UINode& container, int axis, float length);

} // namespace list_children
