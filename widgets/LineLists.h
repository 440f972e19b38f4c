#pragma once
// Lists in a vertical or horizontal layout group: children copied from an example item, recycled when the
// list is cleared, and the container sized to fit them along the group's axis. The group places them.
//
//   list.ClearChilds();
//   for (const Entry& e : entries) list.AddChildWithOutResizeContent(item, fill, e.Id);
//   list.ResizeContent();

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "widgets/ListChildren.h"

class HorizontalLayoutGroup;
class LayoutGroup;
class VerticalLayoutGroup;

/// What the vertical and horizontal lists share; `axis` is the one their container grows along.
class LineList : public Component {
public:
    using OnAddChildCallBack = list_children::ChildCallBack;

    /// Takes a child (the oldest cleared one, or a copy of `itemExample`), puts it under the container after
    /// the live children, calls `callBack` and resizes the container. The callback runs before the child is
    /// moved into place among its siblings.
    void AddChild(Node& itemExample, const OnAddChildCallBack& callBack, const Any& param);
    /// As AddChild, without resizing; call ResizeContent once after a batch.
    void AddChildWithOutResizeContent(Node& itemExample, const OnAddChildCallBack& callBack,
                                      const Any& param);
    /// The container's length along the axis becomes the live children's plus the spacing between them.
    void ResizeContent();
    /// The container's height becomes that of its active children, whatever they are, plus the spacing.
    void ResizeContentByChild();
    /// Deactivates the live children into the buffer, oldest first.
    void ClearChilds();

    [[nodiscard]] const list_children::Live& Childs() const noexcept { return mChilds; }
    [[nodiscard]] const list_children::Buffer& ChildsBuffer() const noexcept { return mChildsBuffer; }

protected:
    explicit LineList(int axis) : mAxis(axis) {}
    /// The Content group, or null when it is not set.
    [[nodiscard]] virtual const LayoutGroup* content() const = 0;
    [[nodiscard]] virtual float spacing() const = 0;
    /// Told the new length after each ResizeContent.
    virtual void resized(float length) { (void)length; }

private:
    [[nodiscard]] bool add(Node& itemExample, const OnAddChildCallBack& callBack, const Any& param);

    int mAxis;
    list_children::Live mChilds;
    list_children::Buffer mChildsBuffer;
};

/// A list whose container's height follows its children.
class VerticalList : public LineList {
public:
    Handle<VerticalLayoutGroup> Content;

    VerticalList() : LineList(1) {}

    static void Reflect(Fields& f);

protected:
    [[nodiscard]] const LayoutGroup* content() const override;
    [[nodiscard]] float spacing() const override;
};

/// A list whose container's width follows its children; each resize logs the new width.
class HorizontalList : public LineList {
public:
    Handle<HorizontalLayoutGroup> Content;

    HorizontalList() : LineList(0) {}

    static void Reflect(Fields& f);

protected:
    [[nodiscard]] const LayoutGroup* content() const override;
    [[nodiscard]] float spacing() const override;
    void resized(float length) override;
};
