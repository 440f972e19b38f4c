#pragma once
// A list in a grid layout group that fills rows of the container's width: children copied from an example
// item, recycled when the list is cleared, and the container's height following the number of rows. The
// group places the children.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "widgets/ListChildren.h"

class GridLayoutGroup;

class VerticalGridList : public Component {
public:
    using CallBack = list_children::ChildCallBack;

    Handle<GridLayoutGroup> Content;

    /// Takes a child (the oldest cleared one, or a copy of `childExample`), puts it under the container,
    /// calls `callBack` and resizes the container. The child's place among its siblings is left as it is.
    void AddChild(Node& childExample, const CallBack& callBack, const Any& param);
    /// As AddChild without resizing, and the child is set active even when new; null without a container.
    Node* AddChildWithoutResizeContent(Node& childExample, const CallBack& callBack, const Any& param);
    /// The container's height becomes the rows' (as many columns as its width holds, at least one) plus the
    /// top padding; its width stays.
    void ResizeContent();
    /// Deactivates the live children into the buffer, oldest first.
    void ClearChild();

    [[nodiscard]] const list_children::Live& Childs() const noexcept { return mChild; }
    [[nodiscard]] const list_children::Buffer& ChildQueue() const noexcept { return mChildQueue; }

    /// Columns of `content`'s cells across its container's width, at least one.
    [[nodiscard]] static int Columns(const GridLayoutGroup& content, const UINode& container);
    /// The height of `count` cells in those columns plus the top padding (empty: the padding alone).
    [[nodiscard]] static float GridHeight(const GridLayoutGroup& content, const UINode& container,
                                          size_t count);

    static void Reflect(Fields& f);

private:
    Node* add(Node& childExample, const CallBack& callBack, const Any& param, list_children::AddSteps steps);

    list_children::Live mChild;
    list_children::Buffer mChildQueue;
};
