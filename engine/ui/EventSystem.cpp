#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIClipping.h"

#include <algorithm>

namespace {

/// Hit-taking and on the point, inside the clip it lies in and an enabled canvas.
bool takesHit(const CanvasWalk::Found& found, Vec2 screenPoint) {
    const Graphic& g = *found.Source;
    if (!g.RaycastTarget || !g.Contains(screenPoint)) return false;
    return !found.Clip || found.Clip->Contains(screenPoint);
}

template <class H> bool handles(const SceneObject& obj) {
    for (const auto& c : obj.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

/// The object itself or its nearest parent with an enabled handler of kind H.
template <class H> SceneObject* handlerOf(SceneObject* obj) {
    for (Node* n = obj ? &obj->GetNode() : nullptr; n; n = n->Parent())
        if (handles<H>(n->Owner())) return &n->Owner();
    return nullptr;
}

/// Calls `call` on every enabled handler of kind H on the object; an exception is logged with its component.
template <class H, class F> void send(SceneObject* obj, F&& call) {
    if (!obj) return;
    const Handle<SceneObject> alive(obj);
    // By index and through handles: a handler may add components or destroy the object.
    for (size_t i = 0; alive && i < obj->Components().size(); ++i) {
        Component* c = obj->Components()[i].get();
        auto* h = dynamic_cast<H*>(c);
        if (!h || !c->IsActiveAndEnabled()) continue;
        obj->GetScene().Guard(*c, "pointer event", [&] { call(*h); });
    }
}

} // namespace

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screenPoint) const {
    struct Hit {
        Graphic* Target;
        int Order;
        size_t Index;
    };
    const Scene::UIReadPass reading(mScene);
    UIClipping& clipping = mScene.Service<UIClipping>();
    clipping.Resolve();
    std::vector<Hit> found;
    for (const CanvasWalk::Found& g : mScene.Service<CanvasWalk>().Collect(clipping))
        if (takesHit(g, screenPoint)) found.push_back({g.Source, g.Owner->SortingOrder(), found.size()});
    std::sort(found.begin(), found.end(), [](const Hit& a, const Hit& b) {
        // later in the hierarchy draws on top
        return a.Order != b.Order ? a.Order > b.Order : a.Index > b.Index;
    });
    std::vector<Graphic*> out;
    out.reserve(found.size());
    for (const Hit& hit : found)
        out.push_back(hit.Target);
    return out;
}

Graphic* EventSystem::topmost(Vec2 screenPoint) {
    // The same order as RaycastAll without building the list: this runs every frame.
    const Scene::UIReadPass reading(mScene);
    UIClipping& clipping = mScene.Service<UIClipping>();
    clipping.Resolve();
    Graphic* best = nullptr;
    int bestOrder = 0;
    for (const CanvasWalk::Found& g : mScene.Service<CanvasWalk>().Collect(clipping)) {
        if (!takesHit(g, screenPoint)) continue;
        const int order = g.Owner->SortingOrder();
        if (best && order < bestOrder) continue;
        best = g.Source;
        bestOrder = order;
    }
    return best;
}

void EventSystem::UIUpdate() {
    const Input& input = Input::Current();
    const Vec3 p = input.PointerPosition();
    const Vec2 position(p.x, p.y);
    mData.Delta = mHaveLastPosition ? Vec2(position - mData.Position) : Vec2();
    mData.Position = position;
    mHaveLastPosition = true;

    // Through a handle: a handler may destroy what is under the pointer.
    Graphic* top = topmost(position);
    const Handle<SceneObject> hit(top ? &top->GetSceneObject() : nullptr);
    hover(hit.Get());
    if (input.PointerPressed()) press(hit.Get());
    if (mPressed) drag(mData.Delta != Vec2());
    // A press without the pointer held ended within the frame.
    if (mPressed && (input.PointerReleased() || !input.PointerHeld())) release(hit.Get());
}

void EventSystem::hover(SceneObject* hit) {
    SceneObject* old = mData.PointerEnter.Get();
    if (old == hit) return;
    // Leave the old chain up to the first object both chains share, then enter the new chain below it.
    // Into scratch kept between frames: a list scrolling under a resting pointer changes it every frame.
    auto chain = [](SceneObject * o, std::vector<Handle<SceneObject>> & out) -> const auto& {
        out.clear();
        for (Node* n = o ? &o->GetNode() : nullptr; n; n = n->Parent())
            out.emplace_back(n->Owner());
        return out;
    };
    const auto& oldChain = chain(old, mOldChain);
    const auto& newChain = chain(hit, mNewChain);
    auto inChain = [](const std::vector<Handle<SceneObject>>& c, const Handle<SceneObject>& o) {
        return std::find(c.begin(), c.end(), o) != c.end();
    };
    mData.PointerEnter = Handle<SceneObject>(hit);
    for (const auto& o : oldChain) {
        if (inChain(newChain, o)) break;
        send<IPointerExitHandler>(o.Get(), [this](IPointerExitHandler& h) { h.OnPointerExit(mData); });
    }
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (inChain(oldChain, *it)) continue;
        send<IPointerEnterHandler>(it->Get(), [this](IPointerEnterHandler& h) { h.OnPointerEnter(mData); });
    }
}

void EventSystem::press(SceneObject* hit) {
    mPressed = true;
    mData.PressPosition = mData.Position;
    mData.Dragging = false;
    mData.UseDragThreshold = true;
    mClickTarget = Handle<SceneObject>(handlerOf<IPointerClickHandler>(hit));
    mData.PointerDrag = Handle<SceneObject>(handlerOf<IDragHandler>(hit));
    send<IInitializePotentialDragHandler>(
        mData.PointerDrag.Get(),
        [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(mData); });
    SceneObject* down = handlerOf<IPointerDownHandler>(hit);
    mData.PointerPress = Handle<SceneObject>(down ? down : mClickTarget.Get());
    send<IPointerDownHandler>(down, [this](IPointerDownHandler& h) { h.OnPointerDown(mData); });
}

void EventSystem::drag(bool moved) {
    SceneObject* target = mData.PointerDrag.Get();
    if (!target) return;
    if (!mData.Dragging) {
        if (mData.UseDragThreshold &&
            Vec2::Distance(mData.Position, mData.PressPosition) < dragThreshold(*target))
            return;
        mData.Dragging = true;
        // Dragging something else (a list under a button) takes the press from its owner.
        if (SceneObject* owner = mData.PointerPress.Get(); owner && owner != target) {
            send<IPointerUpHandler>(owner, [this](IPointerUpHandler& h) { h.OnPointerUp(mData); });
            mData.PointerPress.Reset();
            mClickTarget.Reset();
        }
        send<IBeginDragHandler>(target, [this](IBeginDragHandler& h) { h.OnBeginDrag(mData); });
        moved = true;
    }
    if (moved) send<IDragHandler>(mData.PointerDrag.Get(), [this](IDragHandler& h) { h.OnDrag(mData); });
}

float EventSystem::dragThreshold(const SceneObject& target) {
    // A scaled canvas draws everything larger: a finger's jitter on it is larger in pixels too.
    Canvas* canvas = target.GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->RootCanvas().ScaleFactor : 1.0f;
    return kDragThreshold * (scale > 0 ? scale : 1.0f);
}

void EventSystem::release(SceneObject* hit) {
    mPressed = false;
    const Handle<SceneObject> owner = mData.PointerPress;
    const Handle<SceneObject> clickTarget = mClickTarget;
    const Handle<SceneObject> releasedOver(handlerOf<IPointerClickHandler>(hit));
    send<IPointerUpHandler>(owner.Get(), [this](IPointerUpHandler& h) { h.OnPointerUp(mData); });
    if (clickTarget && clickTarget == releasedOver)
        send<IPointerClickHandler>(clickTarget.Get(),
                                   [this](IPointerClickHandler& h) { h.OnPointerClick(mData); });
    if (mData.Dragging)
        send<IEndDragHandler>(mData.PointerDrag.Get(), [this](IEndDragHandler& h) { h.OnEndDrag(mData); });
    mData.PointerPress.Reset();
    mData.PointerDrag.Reset();
    mData.Dragging = false;
    mClickTarget.Reset();
}
