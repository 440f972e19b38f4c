/*
 * Moves list items between a live list and a buffer so that nodes are reused instead of copied.
 * Both hold handles, not ownership, so a node destroyed elsewhere reads as null and is skipped
 * here.
 */
#include "widgets/ChildBuffer.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

Node& TakeChild(BufferedChildren& buffer, Node& example) {
    while (!buffer.empty()) {
        Node* child = buffer.front().Get();
        buffer.pop_front();
        if (!child) continue;
        child->Owner().SetActive(true);
        return *child;
    }
    SceneObject& original = example.Owner();
    return original.GetScene().Instantiate(original, original.GetNode().Parent()).GetNode();
}

Node& AddLiveChild(LiveChildren& live, BufferedChildren& buffer, Node& container, Node& example,
                   const std::function<void(Node&)>& fill) {
    Node& child = TakeChild(buffer, example);
    child.SetParent(&container, false);
    // Runs before the child joins the live list, so a callback that reads that list does not find
    // it yet.
    if (fill) fill(child);
    // Places the child right after the live ones and ahead of buffered siblings: with three live
    // children it gets index 3.
    child.SetSiblingIndex(static_cast<int>(live.size()));
    live.emplace_back(child);
    return child;
}

void BufferChild(BufferedChildren& buffer, Node& child) {
    child.Owner().SetActive(false);
    buffer.emplace_back(child);
}

void ClearLiveChildren(LiveChildren& live, BufferedChildren& buffer) {
    for (const Handle<Node>& handle : live)
        if (Node* child = handle.Get()) BufferChild(buffer, *child);
    live.clear();
}
