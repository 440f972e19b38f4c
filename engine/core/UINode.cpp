/*
 * Turns anchors, pivot, size and scale into screen rectangles. Nearly every query goes through
 * cached(), which brings the parent's cache up to date first, then reuses or recomputes its own.
 * Serials carry a change downwards: a child compares its parent's serial with the one it was built
 * from.
 */
#include "engine/core/UINode.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

const UINode::Cache& UINode::cached() const {
    Scene& scene = Owner().GetScene();
    const uint64_t pass = scene.CurrentUIReadPass();
    if (pass != 0 && mCache.Pass == pass) return mCache;
    const Node* up = Parent();
    const UINode* parent = up ? up->AsUI() : nullptr;
    Cache& c = mCache;
    const Cache* outer = parent ? &parent->cached() : nullptr;
    // Left at zero under a UI parent, so a screen resize reaches this node only through the
    // parent's serial.
    const Vec2 screen = parent ? Vec2() : scene.ScreenSize();
    const Vec3 scale = LocalScale();
    const Vec2 own(scale.x, scale.y);
    const bool same = c.Made && c.Parent == parent && (!outer || c.ParentSerial == outer->Serial) &&
                      c.Screen == screen && c.AnchorMin == AnchorMin && c.AnchorMax == AnchorMax &&
                      c.Pivot == Pivot && c.SizeDelta == SizeDelta &&
                      c.AnchoredPosition == AnchoredPosition && c.UnitScale == UnitScale &&
                      c.LocalScale == own;
    // Outside a pass this stores 0, which the early return above never accepts.
    c.Pass = pass;
    if (same) return c;

    c.AnchorMin = AnchorMin;
    c.AnchorMax = AnchorMax;
    c.Pivot = Pivot;
    c.SizeDelta = SizeDelta;
    c.AnchoredPosition = AnchoredPosition;
    c.LocalScale = own;
    c.Parent = parent;
    c.ParentSerial = outer ? outer->Serial : 0;
    c.Screen = screen;
    const Placement in = outer ? outer->Place : Placement{{0, 0, screen.x, screen.y}, {0, 0}, {1, 1}};
    // The node's own UnitScale is left out. With a parent at 2 pixels per unit and UnitScale 1.5,
    // k is 3.
    const float k = outer ? outer->UnitPixels * parent->UnitScale : 1.0f;
    const Rect& box = in.Layout;
    // Anchors 0 and 1 in a 540 wide box with SizeDelta -40 and k 1 give 500; equal anchors leave
    // just SizeDelta times k.
    const Vec2 size(box.width * (AnchorMax.x - AnchorMin.x) + SizeDelta.x * k,
                    box.height * (AnchorMax.y - AnchorMin.y) + SizeDelta.y * k);
    const Vec2 pivotAt = PivotInLayout(box, k);
    const Rect layout{pivotAt.x - size.x * Pivot.x, pivotAt.y - size.y * Pivot.y, size.x, size.y};
    // Its own scale works around its pivot, then the parents' around theirs.
    const Placement place{layout, in.Map(pivotAt - own * pivotAt), in.Scale * own};
    // Inputs can change and still give the same placement; the serial then stays and the children
    // keep their caches. UnitScale is copied only here because this test needs its old value.
    if (!c.Made || !(place == c.Place) || k != c.UnitPixels || UnitScale != c.UnitScale) {
        c.Place = place;
        c.UnitPixels = k;
        c.UnitScale = UnitScale;
        c.Serial = scene.NewUIPlacementSerial();
    }
    c.Made = true;
    return c;
}

UINode::Placement UINode::ParentPlace() const {
    if (const Node* p = Parent(); p && p->AsUI()) return p->AsUI()->Place();
    const Vec2 screen = Owner().GetScene().ScreenSize();
    return {{0, 0, screen.x, screen.y}, {0, 0}, {1, 1}};
}

float UINode::UnitPixels() const {
    return cached().UnitPixels;
}

Vec2 UINode::PivotInLayout(const Rect& parent, float unitPixels) const {
    const Vec2 anchorLow(parent.x + parent.width * AnchorMin.x, parent.y + parent.height * AnchorMin.y);
    const Vec2 anchorHigh(parent.x + parent.width * AnchorMax.x, parent.y + parent.height * AnchorMax.y);
    // The anchored position is the pivot's offset from its reference point between the anchors.
    const Vec2 reference(anchorLow.x + (anchorHigh.x - anchorLow.x) * Pivot.x,
                         anchorLow.y + (anchorHigh.y - anchorLow.y) * Pivot.y);
    // In a 540 wide parent at x 0, anchors 0 and 1 with Pivot 0.25 put the reference at 135; an
    // offset of 10 at 2 pixels per unit makes 155.
    return reference + AnchoredPosition * unitPixels;
}

Rect UINode::ParentRect() const {
    const Placement parent = ParentPlace();
    const Vec2 low = parent.Map({parent.Layout.x, parent.Layout.y});
    return {low.x, low.y, parent.Layout.width * parent.Scale.x, parent.Layout.height * parent.Scale.y};
}

// A layout at x 220, 100 wide, scaled by 2 around its pivot at 270 has offset -270, so it shows at
// 170, 200 wide.
Rect UINode::ScreenRect() const {
    const Placement& place = Place();
    const Vec2 low = place.Map({place.Layout.x, place.Layout.y});
    return {low.x, low.y, place.Layout.width * place.Scale.x, place.Layout.height * place.Scale.y};
}

Vec2 UINode::ScreenScale() const {
    return Place().Scale;
}

Vec2 UINode::PivotScreenPoint() const {
    const Placement parent = ParentPlace();
    // The parent's mapping is enough, since the node's own scale leaves its pivot in place.
    return parent.Map(PivotInLayout(parent.Layout, UnitPixels()));
}

void UINode::MovePivotTo(Vec2 screenPoint) {
    const Placement parent = ParentPlace();
    const float k = UnitPixels();
    const Vec2 now = parent.Map(PivotInLayout(parent.Layout, k));
    // Screen pixels go back to units: 60 pixels at parent scale 2 and k 3 add 10.
    if (parent.Scale.x != 0 && k != 0) AnchoredPosition.x += (screenPoint.x - now.x) / (parent.Scale.x * k);
    if (parent.Scale.y != 0 && k != 0) AnchoredPosition.y += (screenPoint.y - now.y) / (parent.Scale.y * k);
}
