/*
 * Keeps a map from followed nodes to their bars, and moves each bar to its node's screen point
 * every frame. Adding or refreshing a bar writes its fill and number through show, while follow
 * sets its place and scale. Both ends of an entry are handles that can go dead on their own, so
 * they are resolved again at each use.
 */
#include "game/flow/Huds.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "game/flow/SquadCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

void Huds::Reflect(Fields& f) {
    f.Add("HudRoot", &Huds::HudRoot);
    f.Add("HudTemp", &Huds::HudTemp);
}

void Huds::OnCreate() {
    // A later Huds returns before it touches mInstance, so the first one stays the live instance
    // and keeps its bars.
    if (Huds* live = mInstance.Get(); live && live != this) {
        GetScene().Destroy(GetSceneObject());
        return;
    }
    mInstance = Handle<Huds>(this);
    mHuds.clear();
    GetSceneObject().SetKeepAcrossLoads();
}

void Huds::AddHud(Node& from, int max, int cur) {
    // An entry whose bar is gone falls through to the copy below, and the assignment at the end
    // replaces its dead handle.
    if (auto it = mHuds.find(Handle<Node>(from)); it != mHuds.end()) {
        if (Node* bar = it->second.Get()) {
            show(*bar, max, cur);
            follow(from, *bar);
            return;
        }
    }
    UINode* temp = HudTemp.Get();
    if (!temp) {
        ReportContentError(*this, "field HudTemp names no live UI node");
        return;
    }
    SceneObject& model = temp->Owner();
    // The model is active only while it is copied, so the copy starts out shown and the model
    // stays hidden.
    model.SetActive(true);
    SceneObject& copy = GetScene().Instantiate(model);
    copy.GetNode().SetParent(HudRoot.Get(), false);
    model.SetActive(false);
    // Placed right away, so the bar does not wait for the next Update to reach its node.
    follow(from, copy.GetNode());
    show(copy.GetNode(), max, cur);
    mHuds[Handle<Node>(from)] = Handle<Node>(copy.GetNode());
}

void Huds::RefreshHud(Node& from, int max, int cur) {
    auto it = mHuds.find(Handle<Node>(from));
    Node* bar = it == mHuds.end() ? nullptr : it->second.Get();
    if (!bar) {
        AddHud(from, max, cur);
        return;
    }
    show(*bar, max, cur);
}

void Huds::DeleteHud(Node& from) {
    auto it = mHuds.find(Handle<Node>(from));
    // A node without an entry is ignored, so deleting twice does no harm.
    if (it == mHuds.end()) return;
    if (Node* bar = it->second.Get()) GetScene().Destroy(bar->Owner());
    mHuds.erase(it);
}

void Huds::ClearHuds() {
    for (auto& [from, bar] : mHuds)
        if (Node* b = bar.Get()) GetScene().Destroy(b->Owner());
    if (auto* counter = GetSceneObject().GetComponent<SquadCounter>()) counter->Clear();
}

Vec2 Huds::BarReach() const {
    const UINode* bar = HudTemp.Get();
    if (!bar) return {};
    // The model over the followed point (its pivot), with its children stretched over it and shifted.
    const float top = bar->SizeDelta.y * (1.0f - bar->Pivot.y);
    const float half = bar->SizeDelta.x * 0.5f;
    Vec2 reach{half, top};
    for (const Node* child : bar->Children())
        if (const UINode* ui = child->AsUI()) {
            // For example, a 100 by 20 model with its pivot at the bottom has half 50 and top 20.
            // A child shifted by (-10, 10) with a SizeDelta of (20, 30) raises the reach to 50 +
            // 10 + 10 = 70 sideways and 20 + 10 + 15 = 45 up. The shift counts by its size alone,
            // since the reach is the same to both sides.
            reach.x = std::max(reach.x, half + std::abs(ui->AnchoredPosition.x) + ui->SizeDelta.x * 0.5f);
            reach.y = std::max(reach.y, top + ui->AnchoredPosition.y + ui->SizeDelta.y * 0.5f);
        }
    return reach;
}

void Huds::Update() {
    for (auto& [from, bar] : mHuds) {
        const Node* followed = from.Get();
        Node* b = bar.Get();
        // A pair with a dead end is passed over, which leaves a remaining bar where it last stood.
        if (followed && b) follow(*followed, *b);
    }
}

void Huds::follow(const Node& from, Node& bar) const {
    const Camera* camera = Camera::Main();
    UINode* ui = bar.AsUI();
    if (!camera || !ui) return;
    const Vec3 p = camera->WorldToScreenPoint(from.Position());
    ui->AnchoredPosition = Vec2(p.x, p.y);
    // The bar root stays at one unit per pixel; the bar itself, and its lift above the node, grow with the
    // windows' scale (a node's scale scales its children), so it sits at the same place on its actor on
    // every screen.
    const float scale = UIManager::Instance().GetScaleFactor();
    ui->SetLocalScale({scale, scale, 1.0f});
}

void Huds::show(Node& bar, int max, int cur) const {
    Node* progress = bar.Find("Image/Progress");
    Image* image = progress ? progress->GetComponent<Image>() : nullptr;
    Node* label = bar.Find("Image/ProgressTxt");
    Text* text = label ? label->GetComponent<Text>() : nullptr;
    if (!image || !text) {
        Log::Error("Huds: the bar '" + bar.Name() + "' needs an Image at \"Image/Progress\" and a Text at " +
                   "\"Image/ProgressTxt\"");
        return;
    }
    // The casts keep the fraction: 3 of 4 fills 0.75, where integer division would give 0. max
    // must not be 0.
    image->SetFillAmount(static_cast<float>(cur) / static_cast<float>(max));
    text->SetText(std::to_string(cur));
}
