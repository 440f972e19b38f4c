#pragma once
// A vertical grid list that can open a detail node under any item's row: the detail node hangs below that
// row, the items of the following rows move down by its height and the container grows by it. To move items
// by hand it switches its grid layout group off 0.1 s of game time after each resize, once the group has
// placed them; from then on nothing places the children but this list.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "widgets/ListChildren.h"

class GridLayoutGroup;

class VerticalGridListWithDesc : public Component {
public:
    using CallBack = list_children::ChildCallBack;

    /// Seconds of game time from a resize to the layout group's switch-off.
    static constexpr float kLayoutOffDelay = 0.1f;

    Handle<GridLayoutGroup> Content;

    /// The detail node, made to hang from the container's top centre by its own top edge.
    void SetDescNode(Node& descNode);
    /// Takes a child (the oldest cleared one, or a copy of `childExample`), puts it under the container,
    /// calls `callBack` and resizes the container.
    void AddChild(Node& childExample, const CallBack& callBack, const Any& param);
    /// As AddChild without resizing: the child is set active and placed after the live children before its
    /// callback runs. Null without a container.
    Node* AddChildWithoutResizeContent(Node& childExample, const CallBack& callBack, const Any& param);
    /// The container's height becomes the grid's (see VerticalGridList); the layout group goes off
    /// kLayoutOffDelay later.
    void ResizeContent();
    /// Opens the detail node below the row of live child `index`, first moving back the items the previous
    /// opening moved down. An index with no live child is reported and changes nothing.
    void SetDescIndex(int index);
    /// Deactivates the live children into the buffer, oldest first; the detail node and the moved children
    /// stay as they are.
    void ClearChild();

    [[nodiscard]] const list_children::Live& Childs() const noexcept { return mChild; }
    [[nodiscard]] const list_children::Buffer& ChildQueue() const noexcept { return mChildQueue; }
    [[nodiscard]] const std::vector<Handle<UINode>>& DownChilds() const noexcept { return mDownChilds; }

    static void Reflect(Fields& f);

private:
    /// Waits kLayoutOffDelay seconds of game time, then switches the grid group off.
    Routine switchOffLayout();
    Node* add(Node& childExample, const CallBack& callBack, const Any& param, list_children::AddSteps steps);

    list_children::Live mChild;
    list_children::Buffer mChildQueue;
    Handle<UINode> mDescNode;
    std::vector<Handle<UINode>> mDownChilds; // moved down by the detail node's height
};
