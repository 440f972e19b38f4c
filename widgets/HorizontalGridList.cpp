#include "widgets/HorizontalGridList.h"

#include "engine/core/ContentError.h"
#include "engine/ui/GridLayoutGroup.h"

void HorizontalGridList::Reflect(Fields& f) {
    f.Add("Content", &HorizontalGridList::Content);
    f.Require("Content", "the container, a GridLayoutGroup, that the children are put under");
}

void HorizontalGridList::addChild(Node& childExample, const CallBack& callBack, const Any& param) {
    UINode* container = list_children::ContainerOf(*this, Content.Get());
    if (!container || RefuseCopyInto(*this, "Content", childExample, *container)) return;
    list_children::Add(mChild, mChildQueue, childExample, *container, callBack, param, {});
    ResizeContent();
}

void HorizontalGridList::AddChildWithoutResizeContent(Node& childExample, const CallBack& callBack,
                                                      const Any& param) {
    mItemPairs.push_back({Handle<Node>(childExample), callBack, param});
}

void HorizontalGridList::ResizeContent() {
    UINode* container = list_children::ContainerOf(*this, Content.Get());
    if (!container) return;
    const GridLayoutGroup& grid = *Content;
    // Live children count too: the container fits every child it will hold once the pending ones are made.
    const size_t count = mChild.size() + mItemPairs.size();
    const int rows = list_children::CellsAcross(container->SizeDelta.y, grid.CellSize.y, grid.Spacing.y);
    const float width = list_children::GridLength(count, rows, grid.CellSize.x, grid.Spacing.x) +
                        grid.PaddingLeft + grid.PaddingRight;
    list_children::SetSizeAlong(*container, 0, width);
    materialise(*container);
}

void HorizontalGridList::materialise(UINode& container) {
    // Every pending item in this one call, reused or new: a resize leaves nothing pending.
    while (!mItemPairs.empty()) {
        const ItemPair item = std::move(mItemPairs.front());
        mItemPairs.pop_front();
        Node* example = item.Child.Get();
        while (!mChildQueue.empty() && !mChildQueue.front())
            mChildQueue.pop_front(); // destroyed by someone else meanwhile
        if (!example && mChildQueue.empty()) {
            ReportContentError(*this,
                               "the example of a pending item was destroyed before its child was made; "
                               "the item is dropped");
            continue;
        }
        // With a buffered child at hand the example is not copied, so a destroyed one does not matter.
        Node& copyFrom = example ? *example : *mChildQueue.front();
        if (RefuseCopyInto(*this, "Content", copyFrom, container)) continue;
        list_children::Add(mChild, mChildQueue, copyFrom, container, item.CB, item.Param,
                           {.Activate = true, .Place = list_children::SiblingPlace::BeforeCallBack});
    }
}

void HorizontalGridList::ClearChild() {
    list_children::Clear(mChild, mChildQueue);
}
