/*
 * Recycles and measures children for the widgets: Add takes one from the buffer or copies the
 * example, parents it and records it as live, and Clear deactivates the live ones and queues them
 * again. Children may be destroyed elsewhere, so Take, Clear and LineLength skip handles that have
 * gone null. The size helpers turn counts and cell sizes into container lengths.
 */
#include "widgets/ListChildren.h"

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutGroup.h"

#include <cmath>

namespace list_children {

void Buffer::pop_front() {
    // Popping only advances mHead; spent handles stay in the vector until the last one is popped
    // or push_back compacts it.
    if (++mHead < mItems.size()) return;
    mItems.clear();
    mHead = 0;
}

void Buffer::push_back(const Handle<Node>& child) {
    // Compacts only when full: with capacity 4 and mHead 3, the one waiting handle moves to the
    // front and the push needs no reallocation.
    if (mHead > 0 && mItems.size() == mItems.capacity()) {
        mItems.erase(mItems.begin(), mItems.begin() + static_cast<std::ptrdiff_t>(mHead));
        mHead = 0;
    }
    mItems.push_back(child);
}

UINode* ContainerOf(const Component& list, const LayoutGroup* content) {
    if (!content) {
        ReportContentError(list, "Content", "is not set; the list has no container");
        return nullptr;
    }
    UINode* container = content->GetSceneObject().GetUINode();
    if (!container) ReportContentError(list, "Content", "is not on a UI node; the list has no container");
    return container;
}

Node& Take(Buffer& buffer, Node& example, Node& container) {
    while (!buffer.empty()) {
        Node* child = buffer.front().Get();
        buffer.pop_front();
        if (!child) continue;
        child->Owner().SetActive(true);
        // A reused child is not compared with `example`, so one buffer should serve one kind of
        // item.
        return *child;
    }
    return container.Owner().GetScene().Instantiate(example.Owner(), &container).GetNode();
}

Node& Add(Live& live, Buffer& buffer, Node& example, UINode& container, const ChildCallBack& callBack,
          const Any& param, AddSteps steps) {
    Node& child = Take(buffer, example, container);
    if (steps.Activate) child.Owner().SetActive(true);
    child.SetParent(&container, false);
    const int after = static_cast<int>(live.size());
    if (steps.Place == SiblingPlace::BeforeCallBack) child.SetSiblingIndex(after);
    if (callBack) callBack(child, param);
    if (steps.Place == SiblingPlace::AfterCallBack) child.SetSiblingIndex(after);
    // Joins `live` after the callback, so a length measured inside the callback leaves this child
    // out.
    live.emplace_back(child);
    return child;
}

void Clear(Live& live, Buffer& buffer) {
    // Queued in list order, so the next fill reuses the children in the same order.
    for (const Handle<Node>& h : live)
        if (Node* child = h.Get()) {
            child->Owner().SetActive(false);
            buffer.push_back(h);
        }
    live.clear();
}

float LineLength(const Live& live, int axis, float spacing) {
    float length = 0;
    int count = 0;
    for (const Handle<Node>& h : live)
        if (const Node* child = h.Get())
            if (const UINode* ui = child->AsUI()) {
                length += ui->SizeDelta[axis];
                ++count;
            }
    // Three children of 50 with spacing 10 give 150 + 20 = 170; destroyed ones add no gap.
    return count == 0 ? 0.0f : length + spacing * static_cast<float>(count - 1);
}

int CellsAcross(float room, float cell, float spacing) {
    // n cells have n - 1 gaps, hence the extra spacing on the room: 320 with cells of 100 and
    // spacing 10 gives 330 / 110 = 3.
    const float fit = std::floor((room + spacing) / (cell + spacing));
    // Also catches a pitch of zero or less, whose quotient is infinite or not a number.
    if (!(fit >= 1) || !std::isfinite(fit)) return 1;
    // Capped before the cast, as converting a float beyond the range of int is undefined.
    constexpr float kMost = 1 << 20;
    return fit > kMost ? static_cast<int>(kMost) : static_cast<int>(fit);
}

float GridLength(size_t count, int perLine, float cell, float spacing) {
    if (count == 0 || perLine < 1) return 0;
    // Seven items at three per line need 3 lines; cells of 100 with spacing 10 then take 320.
    const float lines = std::ceil(static_cast<float>(count) / static_cast<float>(perLine));
    return cell * lines + spacing * (lines - 1);
}

void SetSizeAlong(UINode& container, int axis, float length) {
    // The other axis keeps its value; HorizontalGridList counts its rows from the height while
    // setting the width.
    Vec2 size = container.SizeDelta;
    size[axis] = length;
    container.SizeDelta = size;
}

} // namespace list_children
