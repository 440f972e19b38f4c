#pragma once
// Small UI scenes for tests: a root canvas over the 540 x 960 screen, rectangles placed in pixels, and
// clicks fed through the pointer.

#include "engine/assets/AssetProblem.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/UINode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ui_fixtures {

inline SceneObject& CanvasRoot(Scene& scene, int sortingOrder = 0, const char* name = "Canvas") {
    SceneObject& root = scene.CreateUIObject(name);
    UINode& n = *root.GetUINode();
    n.AnchorMin = Vec2(0, 0);
    n.AnchorMax = Vec2(1, 1);
    n.SizeDelta = Vec2(0, 0);
    Canvas& c = root.AddComponent<Canvas>();
    c.SetSortingOrder(sortingOrder);
    return root;
}

/// A UI object covering the pixel rectangle (x, y, w, h) of a parent that covers the screen.
inline SceneObject& RectAt(Scene& scene, const std::string& name, Node& parent, float x, float y, float w,
                           float h) {
    SceneObject& o = scene.CreateUIObject(name, &parent);
    UINode& n = *o.GetUINode();
    n.AnchorMin = n.AnchorMax = Vec2(0, 0);
    n.Pivot = Vec2(0, 0);
    n.AnchoredPosition = Vec2(x, y);
    n.SizeDelta = Vec2(w, h);
    return o;
}

/// A child stretched over its parent.
inline SceneObject& Stretched(Scene& scene, const std::string& name, Node& parent) {
    SceneObject& o = scene.CreateUIObject(name, &parent);
    UINode& n = *o.GetUINode();
    n.AnchorMin = Vec2(0, 0);
    n.AnchorMax = Vec2(1, 1);
    n.SizeDelta = Vec2(0, 0);
    return o;
}

/// A node's rectangle placed from scratch through every UI ancestor (anchors, pivot, size, scale and pixels
/// per unit), to hold the placement the nodes keep between frames against.
inline Rect FullPlacement(const UINode& node) {
    struct Full {
        Rect Layout;
        Vec2 Offset;
        Vec2 Scale;
    };
    const auto place = [](const auto& self, const UINode& n) -> Full {
        const UINode* parent = n.Parent() ? n.Parent()->AsUI() : nullptr;
        const Vec2 screen = n.Owner().GetScene().ScreenSize();
        const Full in = parent ? self(self, *parent) : Full{{0, 0, screen.x, screen.y}, {0, 0}, {1, 1}};
        float k = 1;
        for (const Node* p = n.Parent(); p && p->AsUI(); p = p->Parent())
            k *= p->AsUI()->UnitScale;
        const Rect& box = in.Layout;
        const Vec2 size(box.width * (n.AnchorMax.x - n.AnchorMin.x) + n.SizeDelta.x * k,
                        box.height * (n.AnchorMax.y - n.AnchorMin.y) + n.SizeDelta.y * k);
        const Vec2 low(box.x + box.width * n.AnchorMin.x, box.y + box.height * n.AnchorMin.y);
        const Vec2 high(box.x + box.width * n.AnchorMax.x, box.y + box.height * n.AnchorMax.y);
        const Vec2 pivot = low + (high - low) * n.Pivot + n.AnchoredPosition * k;
        const Vec2 own(n.LocalScale().x, n.LocalScale().y);
        return {{pivot.x - size.x * n.Pivot.x, pivot.y - size.y * n.Pivot.y, size.x, size.y},
                in.Offset + in.Scale * (pivot - own * pivot),
                in.Scale * own};
    };
    const Full f = place(place, node);
    const Vec2 low = f.Offset + f.Scale * Vec2(f.Layout.x, f.Layout.y);
    return {low.x, low.y, f.Layout.width * f.Scale.x, f.Layout.height * f.Scale.y};
}

/// An instance of template JSON written in the test, under `parent`; fails the test on any problem.
inline SceneObject* FromTemplate(Scene& scene, std::string_view json, Node* parent = nullptr) {
    AssetProblems problems;
    const auto made =
        ObjectTemplate::Parse(json, "Test.json", "Test", scene.Service<ResourceStore>(), problems);
    if (!made) {
        ADD_FAILURE() << ToString(problems);
        return nullptr;
    }
    return &made->Instantiate(scene, parent);
}

/// Drives the pointer one frame at a time.
struct Pointer {
    Scene& S;
    float Frame = 1.0f / 60.0f;
    void Down(Vec2 p) { step(true, p); }
    void Move(Vec2 p) { step(true, p); }
    void Up(Vec2 p) { step(false, p); }
    /// Press at `from`, move to `to` in `steps` frames, release there.
    void DragTo(Vec2 from, Vec2 to, int steps = 4) {
        Down(from);
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Up(to);
    }
    void Click(Vec2 p) {
        Down(p);
        Up(p);
    }
    /// Press and release between two frames.
    void Tap(Vec2 p) {
        Input::Current().FeedPointer(true, p);
        step(false, p);
    }
    void step(bool held, Vec2 p) {
        Input::Current().FeedPointer(held, p);
        S.Frame(Frame);
    }
};

/// Journals every pointer event it gets as "<object>:<event>".
class EventProbe : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    explicit EventProbe(std::vector<std::string>& out) : mOut(out) {}
    void OnPointerDown(PointerEventData&) override { note("down"); }
    void OnPointerUp(PointerEventData&) override { note("up"); }
    void OnPointerClick(PointerEventData&) override { note("click"); }
    void OnPointerEnter(PointerEventData&) override { note("enter"); }
    void OnPointerExit(PointerEventData&) override { note("exit"); }
    void OnBeginDrag(PointerEventData&) override { note("begin drag"); }
    void OnDrag(PointerEventData&) override { note("drag"); }
    void OnEndDrag(PointerEventData&) override { note("end drag"); }

private:
    void note(const char* what) { mOut.push_back(GetSceneObject().Name() + ":" + what); }
    std::vector<std::string>& mOut;
};

/// Journals presses: down, up and click.
class PressProbe : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
public:
    explicit PressProbe(std::vector<std::string>& out) : mOut(out) {}
    void OnPointerDown(PointerEventData&) override { mOut.push_back(GetSceneObject().Name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { mOut.push_back(GetSceneObject().Name() + ":up"); }
    void OnPointerClick(PointerEventData&) override { mOut.push_back(GetSceneObject().Name() + ":click"); }

private:
    std::vector<std::string>& mOut;
};

/// Journals clicks only.
class ClickProbe : public Component, public IPointerClickHandler {
public:
    explicit ClickProbe(std::vector<std::string>& out) : mOut(out) {}
    void OnPointerClick(PointerEventData&) override { mOut.push_back(GetSceneObject().Name() + ":click"); }

private:
    std::vector<std::string>& mOut;
};

/// Journals drags only.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    explicit DragProbe(std::vector<std::string>& out) : mOut(out) {}
    void OnBeginDrag(PointerEventData&) override { mOut.push_back(GetSceneObject().Name() + ":begin drag"); }
    void OnDrag(PointerEventData&) override { mOut.push_back(GetSceneObject().Name() + ":drag"); }
    void OnEndDrag(PointerEventData&) override { mOut.push_back(GetSceneObject().Name() + ":end drag"); }

private:
    std::vector<std::string>& mOut;
};

} // namespace ui_fixtures
