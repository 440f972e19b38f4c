#pragma once
// The recycling every list of the kit shares: live children in the order they were added, and a first-in
// first-out buffer of cleared ones that stay inactive under the container. Adding takes the oldest buffered
// child before it copies the example.

#include "engine/core/Handle.h"

#include <deque>
#include <functional>
#include <vector>

class Node;

using LiveChildren = std::vector<Handle<Node>>;
using BufferedChildren = std::deque<Handle<Node>>;

/// The oldest buffered child, set active, or a new copy of `example` under the example's parent (with the
/// example's active state). Buffered children destroyed by someone else are skipped.
Node& TakeChild(BufferedChildren& buffer, Node& example);

/// Takes a child, parents it under `container` keeping its local values, hands it to `fill`, sets its
/// sibling index to the number of live children and appends it to them.
Node& AddLiveChild(LiveChildren& live, BufferedChildren& buffer, Node& container, Node& example,
                   const std::function<void(Node&)>& fill);

/// Sets `child` inactive and appends it to the buffer.
void BufferChild(BufferedChildren& buffer, Node& child);

/// Every live child in order goes to the buffer; the live children are emptied.
void ClearLiveChildren(LiveChildren& live, BufferedChildren& buffer);
