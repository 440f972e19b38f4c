/*
 * Shows two text panels over the game, problems and figures, under one canvas shared by both. Text
 * drives everything: set builds a panel at its first non-empty text, and from then on changes the
 * label and switches the panel's object on or off. Problems reads its answer back from the label,
 * so no second copy of the text is kept here.
 */
#include "game/designer/DesignerOverlay.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/UINode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// The rect fills its anchored area less the inset on both sides: an inset of (10, 8) gives a
// SizeDelta of (-20, -16).
void stretch(UINode& n, Vec2 min, Vec2 max, Vec2 inset = {}) {
    n.AnchorMin = min;
    n.AnchorMax = max;
    n.SizeDelta = inset * -2.0f;
    n.AnchoredPosition = Vec2(0, 0);
}

} // namespace

DesignerOverlay::Panel DesignerOverlay::make(bool top) {
    if (!mCanvas) {
        SceneObject& canvas = mScene.CreateUIObject("DesignerOverlay");
        stretch(*canvas.GetUINode(), Vec2(0, 0), Vec2(1, 1));
        canvas.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
        mCanvas = Handle<SceneObject>(&canvas);
    }
    SceneObject& back = mScene.CreateUIObject(top ? "Problems" : "Figures", &mCanvas->GetNode());
    // The problems take the upper half; the figures a strip at the bottom.
    stretch(*back.GetUINode(), top ? Vec2(0, 0.5f) : Vec2(0, 0), top ? Vec2(1, 1) : Vec2(1, 0.07f));
    Image& shade = back.AddComponent<Image>();
    shade.Color = top ? Rgba{0.35f, 0.0f, 0.0f, 0.85f} : Rgba{0.0f, 0.0f, 0.0f, 0.6f};
    shade.RaycastTarget = false; // the game under it still takes the pointer
    SceneObject& label = mScene.CreateUIObject("Label", &back.GetNode());
    stretch(*label.GetUINode(), Vec2(0, 0), Vec2(1, 1), Vec2(10, 8));
    Text& text = label.AddComponent<Text>();
    text.FontSize = 15;
    text.RaycastTarget = false;
    text.Color = top ? Rgba{1.0f, 0.92f, 0.6f, 1.0f} : Rgba::White();
    return {Handle<SceneObject>(&back), Handle<Text>(&text)};
}

void DesignerOverlay::set(Panel& panel, const std::string& text, bool top) {
    if (text.empty()) {
        if (SceneObject* o = panel.Object.Get()) o->SetActive(false);
        return;
    }
    if (!panel.Label) panel = make(top);
    panel.Label->SetText(text);
    panel.Object->SetActive(true);
}

// Empty text is passed on without the heading, as the heading alone would make set show the panel.
void DesignerOverlay::SetProblems(const std::string& problems) {
    set(mProblems,
        problems.empty() ? problems : "Not reloaded, the game goes on with the last good files:\n" + problems,
        true);
}

void DesignerOverlay::SetFigures(const std::string& figures) {
    set(mFigures, figures, false);
}

// A hidden panel's label keeps its old text, so it counts only while the panel is active. The text
// returned includes the heading line that SetProblems puts first.
std::string DesignerOverlay::Problems() const {
    const Text* text = mProblems.Label.Get();
    return text && ShowsProblems() ? text->GetText() : std::string();
}

bool DesignerOverlay::ShowsProblems() const {
    const SceneObject* o = mProblems.Object.Get();
    return o && o->ActiveSelf();
}
