/*
 * Works out the screen area in which each enabled viewport lets its content show. Resolve() first
 * collects the viewports' own rectangles, then narrows each by the viewports around it; the
 * queries only read that result. The pointers they return lead into the list that Resolve()
 * clears, so they must not be kept past the next call.
 */
#include "engine/ui/UIClipping.h"

#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ClipViewport.h"

#include <algorithm>

void UIClipping::AddViewport(ClipViewport& viewport) {
    const Handle<ClipViewport> h(viewport);
    if (std::find(mViewports.begin(), mViewports.end(), h) == mViewports.end()) mViewports.push_back(h);
}

void UIClipping::RemoveViewport(ClipViewport& viewport) {
    std::erase(mViewports, Handle<ClipViewport>(viewport));
}

void UIClipping::Resolve() {
    // Dead handles go first, because the loop below uses the viewport without a null check.
    std::erase_if(mViewports, [](const Handle<ClipViewport>& h) { return !h.IsAlive(); });
    mClips.clear();
    for (const Handle<ClipViewport>& h : mViewports) {
        const ClipViewport* v = h.Get();
        if (!v->IsActiveAndEnabled() || v->GetSceneObject().IsDestroying()) continue;
        const UINode* ui = v->GetSceneObject().GetUINode();
        if (!ui) continue; // a plain node has no rectangle to clip to
        mClips.push_back({ui, ui->ScreenRect(), {}, false});
    }
    // Starts only once the list is complete: resolve() holds references into it, which a growing
    // vector would invalidate.
    for (Clip& c : mClips)
        resolve(c);
}

const Rect& UIClipping::resolve(Clip& clip) {
    if (clip.Resolved) return clip.Area;
    // Marked first: the tree has no cycles, but a half-built entry must never be read as finished.
    clip.Resolved = true;
    clip.Area = clip.Own;
    for (const Node* n = clip.Owner->Parent(); n; n = n->Parent()) {
        auto outer = std::find_if(mClips.begin(), mClips.end(), [n](const Clip& c) { return c.Owner == n; });
        if (outer == mClips.end()) continue;
        // The nearest outer viewport is enough, as its area is already cut by those further out.
        // An own span of 0 to 100 inside an outer area of 50 to 200 leaves 50 to 100.
        clip.Area = Intersection(clip.Own, resolve(*outer));
        break;
    }
    return clip.Area;
}

const Rect* UIClipping::ClipAt(const Node& node) const {
    for (const Clip& c : mClips)
        if (c.Owner == &node) return &c.Area;
    return nullptr;
}

const Rect* UIClipping::ClipOf(const Node& node) const {
    if (mClips.empty()) return nullptr;
    // Starts at the parent, so a viewport's own node is not cut by its own clip.
    for (const Node* n = node.Parent(); n; n = n->Parent())
        if (const Rect* clip = ClipAt(*n)) return clip;
    return nullptr;
}

Rect UIClipping::Intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    // Spans 0 to 10 and 20 to 30 give 10 - 20 = -10, which becomes a width of 0.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

bool UIClipping::Outside(const Rect& r, const Rect& clip) {
    // Needed for viewports that don't overlap: a rectangle lying across their zero-width clip
    // would pass the comparisons below as visible.
    if (clip.width <= 0 || clip.height <= 0) return true;
    return r.x + r.width < clip.x || r.x > clip.x + clip.width || r.y + r.height < clip.y ||
           r.y > clip.y + clip.height;
}
