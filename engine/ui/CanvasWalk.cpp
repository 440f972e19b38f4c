/*
 * Keeps the list of registered canvases and, on each Collect, reduces it to the outermost nodes,
 * sorts those and walks down from each. The walk carries the nearest canvas and the current clip
 * from parent to child and appends matching graphics to one reused list. Component kinds are
 * remembered by type, so repeated walks avoid most casts.
 */
#include "engine/ui/CanvasWalk.h"

#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIClipping.h"

#include <algorithm>
#include <functional>
#include <span>

namespace {

/// Whether `a` comes before `b` in hierarchy order (neither lies below the other).
bool before(const Node& a, const Node& b) {
    // Up to the first ancestors they share, then compare the siblings there.
    int depthA = 0, depthB = 0;
    for (const Node* n = a.Parent(); n; n = n->Parent())
        ++depthA;
    for (const Node* n = b.Parent(); n; n = n->Parent())
        ++depthB;
    const Node* x = &a;
    const Node* y = &b;
    for (; depthA > depthB; --depthA)
        x = x->Parent();
    for (; depthB > depthA; --depthB)
        y = y->Parent();
    // Ends at two siblings under the first shared parent. For nodes in separate trees both parents
    // become null, and the roots' own sibling indices decide.
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    return x->SiblingIndex() < y->SiblingIndex();
}

} // namespace

void CanvasWalk::AddCanvas(Canvas& canvas) {
    const Handle<Canvas> h(canvas);
    if (std::find(mCanvases.begin(), mCanvases.end(), h) == mCanvases.end()) mCanvases.push_back(h);
}

void CanvasWalk::RemoveCanvas(Canvas& canvas) {
    std::erase(mCanvases, Handle<Canvas>(canvas));
}

const std::vector<CanvasWalk::Found>& CanvasWalk::Collect(const UIClipping& clipping) {
    // Handles of destroyed canvases must go first, because the loop below uses each one unchecked.
    std::erase_if(mCanvases, [](const Handle<Canvas>& h) { return !h.IsAlive(); });
    mStarts.clear();
    for (const Handle<Canvas>& h : mCanvases) {
        const Node& node = h->GetNode();
        // Two canvases on one node give one start; otherwise its graphics would be listed twice.
        if (std::find(mStarts.begin(), mStarts.end(), &node) == mStarts.end()) mStarts.push_back(&node);
    }
    // The outermost ones: a canvas inside another is reached from it.
    std::erase_if(mStarts, [this](const Node* start) {
        for (const Node* n = start->Parent(); n; n = n->Parent())
            if (std::find(mStarts.begin(), mStarts.end(), n) != mStarts.end()) return true;
        return false;
    });
    // Relies on nested starts having been removed, since the comparison has no answer for a node
    // and its own ancestor.
    std::sort(mStarts.begin(), mStarts.end(), [](const Node* a, const Node* b) { return before(*a, *b); });
    mFound.clear();
    for (const Node* start : mStarts)
        visit(*start, nullptr, clipping.ClipOf(*start), clipping);
    return mFound;
}

unsigned CanvasWalk::kindOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    const auto byType = [](const Kind& k, const std::type_info* t) { return std::less<>()(k.Type, t); };
    const auto at = std::lower_bound(mKinds.begin(), mKinds.end(), type, byType);
    if (at != mKinds.end() && at->Type == type) return at->Flags;
    unsigned flags = 0;
    if (dynamic_cast<const Canvas*>(&component)) flags |= IsCanvas;
    if (dynamic_cast<const LayoutGroup*>(&component)) flags |= IsLayoutGroup;
    if (dynamic_cast<const Graphic*>(&component)) flags |= IsGraphic;
    // Inserting at the search position keeps the list sorted by type address, which the binary
    // search needs.
    mKinds.insert(at, {type, flags});
    return flags;
}

void CanvasWalk::visit(const Node& node, const Canvas* canvas, const Rect* clip, const UIClipping& clipping) {
    const SceneObject& object = node.Owner();
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    const LayoutGroup* line = nullptr;
    bool ownCanvas = false, graphics = false;
    for (const auto& c : object.Components()) {
        const unsigned kind = kindOf(*c);
        // The object's first canvas counts even when disabled: it then hides the graphics here and
        // below, down to the next canvas that is enabled.
        if ((kind & IsCanvas) && !ownCanvas) {
            canvas = static_cast<const Canvas*>(c.get());
            ownCanvas = true;
        }
        if ((kind & IsLayoutGroup) && !line && c->IsActiveAndEnabled())
            line = static_cast<const LayoutGroup*>(c.get());
        graphics = graphics || (kind & IsGraphic);
    }
    // A second pass over the components, because the canvas may stand after a graphic in the list.
    if (graphics && canvas && canvas->IsActiveAndEnabled() && node.AsUI())
        for (const auto& c : object.Components())
            if ((kindOf(*c) & IsGraphic) && c->IsActiveAndEnabled())
                mFound.push_back({static_cast<Graphic*>(c.get()), canvas, clip});
    // Applies to the children only; this node's own graphics were listed with the clip from above.
    const Rect* inner = clipping.Any() ? clipping.ClipAt(node) : nullptr;
    if (!inner) inner = clip;
    std::span<Node* const> children(node.Children());
    // Narrows the children only when there is both a clip and an enabled layout group that can
    // answer; otherwise all are visited.
    if (std::span<Node* const> placed; inner && line && line->PlacedWithin(*inner, placed)) children = placed;
    for (const Node* child : children)
        visit(*child, canvas, inner, clipping);
}
