/*
 * A recycled grid list that makes room for a detail node by moving children itself. Adding and
 * resizing leave the placing to the layout group, which a routine switches off after a short
 * delay; SetDescIndex then shifts the rows below the chosen one. SetDescNode must come before
 * SetDescIndex, and mDownChilds remembers which children are shifted so that the next opening can
 * put them back.
 */
#include "widgets/VerticalGridListWithDesc.h"

#include "engine/core/ContentError.h"
#include "engine/ui/GridLayoutGroup.h"
#include "widgets/VerticalGridList.h"

#include <string>

Routine VerticalGridListWithDesc::switchOffLayout() {
    co_await WaitSeconds{kLayoutOffDelay};
    // Content is tested after the wait because it may have gone in the meantime.
    if (Content) Content->SetEnabled(false);
}

void VerticalGridListWithDesc::Reflect(Fields& f) {
    f.Add("Content", &VerticalGridListWithDesc::Content);
    f.Require("Content", "the container, a GridLayoutGroup, that the children are put under");
}

void VerticalGridListWithDesc::SetDescNode(Node& descNode) {
    UINode* desc = descNode.AsUI();
    if (!desc) {
        ReportContentError(*this,
                           "SetDescNode: '" + descNode.Name() + "' is not a UI node; no detail node is set");
        return;
    }
    mDescNode = Handle<UINode>(desc);
    desc->Pivot.y = 1;
    // Both anchors sit at the container's top centre, so the position SetDescIndex writes is an
    // offset from there to the node's top edge.
    desc->AnchorMin = desc->AnchorMax = Vec2(0.5f, 1);
}

void VerticalGridListWithDesc::AddChild(Node& childExample, const CallBack& callBack, const Any& param) {
    if (add(childExample, callBack, param, {})) ResizeContent();
}

Node* VerticalGridListWithDesc::AddChildWithoutResizeContent(Node& childExample, const CallBack& callBack,
                                                             const Any& param) {
    // A reused child would otherwise keep its old sibling place, and the order under the container
    // could differ from mChild, whose indices SetDescIndex turns into rows.
    return add(childExample, callBack, param,
               {.Activate = true, .Place = list_children::SiblingPlace::BeforeCallBack});
}

Node* VerticalGridListWithDesc::add(Node& childExample, const CallBack& callBack, const Any& param,
                                    list_children::AddSteps steps) {
    UINode* container = list_children::ContainerOf(*this, Content.Get());
    if (!container || RefuseCopyInto(*this, "Content", childExample, *container)) return nullptr;
    return &list_children::Add(mChild, mChildQueue, childExample, *container, callBack, param, steps);
}

void VerticalGridListWithDesc::ResizeContent() {
    UINode* container = list_children::ContainerOf(*this, Content.Get());
    if (!container) return;
    list_children::SetSizeAlong(*container, 1,
                                VerticalGridList::GridHeight(*Content, *container, mChild.size()));
    StartRoutine(switchOffLayout());
}

void VerticalGridListWithDesc::SetDescIndex(int index) {
    UINode* container = list_children::ContainerOf(*this, Content.Get());
    if (!container) return;
    UINode* desc = mDescNode.Get();
    if (!desc) {
        ReportContentError(*this, "SetDescIndex: no detail node is set (SetDescNode); nothing opens");
        return;
    }
    // Tested before anything moves, so a refused index leaves an open detail node as it was.
    if (index < 0 || static_cast<size_t>(index) >= mChild.size()) {
        ReportContentError(*this, "SetDescIndex: " + std::to_string(index) +
                                      " is not the index of a child (it has " +
                                      std::to_string(mChild.size()) + "); nothing opens");
        return;
    }
    const GridLayoutGroup& grid = *Content;
    desc->SetParent(container, false);
    const int columns = VerticalGridList::Columns(grid, *container);
    // Columns is at least one, so the division is always defined.
    const int row = index / columns;
    // With 3 columns, cells 50 high and spacing 10, index 4 is in row 1 and gives y = -(50 + 10) ×
    // 2 = -120.
    desc->AnchoredPosition = Vec2(0, -(grid.CellSize.y + grid.Spacing.y) * static_cast<float>(row + 1));
    const float height = desc->SizeDelta.y;
    // The earlier shift is undone before the new one, or a child below both rows would move down
    // twice.
    for (const Handle<UINode>& h : mDownChilds)
        if (UINode* moved = h.Get()) moved->AnchoredPosition.y += height;
    mDownChilds.clear();
    // Starts at the first child of the next row: index 4 in 3 columns gives 3 × 2 = 6. For the
    // last row the start is at or past the end and nothing moves.
    for (size_t i = static_cast<size_t>(columns) * static_cast<size_t>(row + 1); i < mChild.size(); ++i)
        if (Node* child = mChild[i].Get())
            if (UINode* ui = child->AsUI()) {
                ui->AnchoredPosition.y -= height;
                mDownChilds.emplace_back(ui);
            }
    // Worked out from the child count instead of the current height, so opening another row does
    // not add the detail height again.
    list_children::SetSizeAlong(*container, 1,
                                VerticalGridList::GridHeight(grid, *container, mChild.size()) + height);
}

void VerticalGridListWithDesc::ClearChild() {
    list_children::Clear(mChild, mChildQueue);
}
