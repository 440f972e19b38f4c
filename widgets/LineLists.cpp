/*
 * Puts both line lists on one base: the derived classes supply the group, its spacing and the axis
 * (0 for width, 1 for height), and list_children does the taking, placing and measuring. Adding
 * and resizing look the container up afresh on each call and give up without one, while clearing
 * needs no container.
 */
#include "widgets/LineLists.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <fmt/format.h>

// ---- LineList ----

void LineList::AddChild(Node& itemExample, const OnAddChildCallBack& callBack, const Any& param) {
    // A refused item leaves the container's size as it was and does not reach resized().
    if (add(itemExample, callBack, param)) ResizeContent();
}

void LineList::AddChildWithOutResizeContent(Node& itemExample, const OnAddChildCallBack& callBack,
                                            const Any& param) {
    (void)add(itemExample, callBack, param);
}

bool LineList::add(Node& itemExample, const OnAddChildCallBack& callBack, const Any& param) {
    UINode* container = list_children::ContainerOf(*this, content());
    if (!container || RefuseCopyInto(*this, "Content", itemExample, *container)) return false;
    list_children::Add(mChilds, mChildsBuffer, itemExample, *container, callBack, param,
                       {.Place = list_children::SiblingPlace::AfterCallBack});
    return true;
}

void LineList::ResizeContent() {
    UINode* container = list_children::ContainerOf(*this, content());
    if (!container) return;
    // Measures the live children only; an empty list sets the length to 0.
    const float length = list_children::LineLength(mChilds, mAxis, spacing());
    list_children::SetSizeAlong(*container, mAxis, length);
    resized(length);
}

// Works on the height for either list: mAxis is not consulted and resized() is not called.
void LineList::ResizeContentByChild() {
    UINode* container = list_children::ContainerOf(*this, content());
    if (!container) return;
    // Every sibling position, the buffered (inactive) children and foreign ones alike: only active ones
    // count.
    float height = 0;
    int count = 0;
    for (size_t i = 0; i < container->ChildCount(); ++i) {
        const Node& child = container->Child(i);
        const UINode* ui = child.AsUI();
        if (!ui || !child.Owner().ActiveSelf()) continue;
        height += ui->SizeDelta.y;
        ++count;
    }
    // Three active children 20 high with spacing 4 give 60 + 8 = 68. With none, the guard keeps a
    // negative gap out of the sum.
    if (count > 0) height += spacing() * static_cast<float>(count - 1);
    list_children::SetSizeAlong(*container, 1, height);
}

void LineList::ClearChilds() {
    list_children::Clear(mChilds, mChildsBuffer);
}

// ---- VerticalList ----

void VerticalList::Reflect(Fields& f) {
    f.Add("Content", &VerticalList::Content);
    f.Require("Content", "the container, a VerticalLayoutGroup, that the children are put under");
}

const LayoutGroup* VerticalList::content() const {
    return Content.Get();
}

float VerticalList::spacing() const {
    // The base asks for this only after finding the container, so the 0 merely guards the
    // dereference.
    return Content ? Content->Spacing : 0.0f;
}

// ---- HorizontalList ----

void HorizontalList::Reflect(Fields& f) {
    f.Add("Content", &HorizontalList::Content);
    f.Require("Content", "the container, a HorizontalLayoutGroup, that the children are put under");
}

const LayoutGroup* HorizontalList::content() const {
    return Content.Get();
}

float HorizontalList::spacing() const {
    return Content ? Content->Spacing : 0.0f;
}

void HorizontalList::resized(float length) {
    // Runs once per AddChild, but only once for a batch added without resizing; a width of 250
    // logs as "dddddd:250".
    Log::Info(fmt::format("dddddd:{:.7g}", length));
}
