/*
 * Keeps a recycled set of children in a grid container and derives the container's height from
 * their number. Both ways of adding go through add, which leaves the size alone; ResizeContent
 * then works out columns from the width and height from the rows.
 */
#include "widgets/VerticalGridList.h"

#include "engine/core/ContentError.h"
#include "engine/ui/GridLayoutGroup.h"

void VerticalGridList::Reflect(Fields& f) {
    f.Add("Content", &VerticalGridList::Content);
    f.Require("Content", "the container, a GridLayoutGroup, that the children are put under");
}

int VerticalGridList::Columns(const GridLayoutGroup& content, const UINode& container) {
    // Width 320 with cells of 100 and spacing 10 gives (320 + 10) / (100 + 10) = 3 columns.
    return list_children::CellsAcross(container.SizeDelta.x, content.CellSize.x, content.Spacing.x);
}

float VerticalGridList::GridHeight(const GridLayoutGroup& content, const UINode& container, size_t count) {
    // Seven children in 3 columns need 3 rows: with cells 50 high, spacing 10 and top padding 5
    // that is 3 × 50 + 2 × 10 + 5 = 175.
    return list_children::GridLength(count, Columns(content, container), content.CellSize.y,
                                     content.Spacing.y) +
           content.PaddingTop;
}

void VerticalGridList::AddChild(Node& childExample, const CallBack& callBack, const Any& param) {
    if (add(childExample, callBack, param, {})) ResizeContent();
}

Node* VerticalGridList::AddChildWithoutResizeContent(Node& childExample, const CallBack& callBack,
                                                     const Any& param) {
    return add(childExample, callBack, param, {.Activate = true});
}

Node* VerticalGridList::add(Node& childExample, const CallBack& callBack, const Any& param,
                            list_children::AddSteps steps) {
    UINode* container = list_children::ContainerOf(*this, Content.Get());
    // The null test must come first, as the second check dereferences the container.
    if (!container || RefuseCopyInto(*this, "Content", childExample, *container)) return nullptr;
    return &list_children::Add(mChild, mChildQueue, childExample, *container, callBack, param, steps);
}

void VerticalGridList::ResizeContent() {
    UINode* container = list_children::ContainerOf(*this, Content.Get());
    if (!container) return;
    // Counts live children only, so cleared ones waiting for reuse take no room.
    list_children::SetSizeAlong(*container, 1, GridHeight(*Content, *container, mChild.size()));
}

void VerticalGridList::ClearChild() {
    list_children::Clear(mChild, mChildQueue);
}
