#include "game/flow/SquadCounter.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "game/flow/Controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

void SquadCounter::Reflect(Fields& f) {
    f.Add("Bubble", &SquadCounter::Bubble);
    f.Add("PopupModel", &SquadCounter::PopupModel);
    f.Add("Lift", &SquadCounter::Lift);
    f.Add("PopTime", &SquadCounter::PopTime);
    f.Add("PopScale", &SquadCounter::PopScale);
    f.Add("RiseTime", &SquadCounter::RiseTime);
    f.Add("Rise", &SquadCounter::Rise);
    f.Add("MergeTime", &SquadCounter::MergeTime);
    f.Add("GainColor", &SquadCounter::GainColor);
    f.Add("LossColor", &SquadCounter::LossColor);
}

namespace {

/// Where the bubble's pivot goes for all of it to stay inside the screen's safe area (the HUD lays out at one
/// unit per pixel); `at` when the bubble is bigger than that.
Vec2 insideSafeArea(const Scene& scene, const UINode& bubble, Vec2 at, float scale) {
    const Vec2 screen = scene.ScreenSize();
    const ScreenInsets in = scene.SafeInsets();
    const Vec2 size = bubble.SizeDelta * scale;
    const Vec2 low(in.Left + size.x * bubble.Pivot.x, in.Bottom + size.y * bubble.Pivot.y);
    const Vec2 high(screen.x - in.Right - size.x * (1 - bubble.Pivot.x),
                    screen.y - in.Top - size.y * (1 - bubble.Pivot.y));
    if (low.x > high.x || low.y > high.y) return at;
    return {std::clamp(at.x, low.x, high.x), std::clamp(at.y, low.y, high.y)};
}

Text* textAt(Node& node, const char* path) {
    Node* label = node.Find(path);
    return label ? label->GetComponent<Text>() : nullptr;
}

bool contains(const std::vector<Handle<Node>>& list, const Handle<Node>& node) {
    return std::find(list.begin(), list.end(), node) != list.end();
}
} // namespace

void SquadCounter::Clear() {
    // With no level remembered, the next track counts as a new level even if the controller is the
    // same one, and shows no +1s.
    mLevel.Reset();
    mMembers.clear();
    mShown = 0;
    if (Node* bubble = Bubble.Get()) bubble->Owner().SetActive(false);
    for (Popup& p : mPopups)
        if (Node* label = p.Label.Get()) label->Owner().SetActive(false);
}

void SquadCounter::Update() {
    const float dt = Time::DeltaTime();
    mPopAge += dt;
    for (Popup& p : mPopups)
        p.Age += dt;
    if (Controller* level = Controller::Instance.Get()) {
        track(*level);
    } else {
        mMembers.clear(); // the level is gone: nobody to count until the next one
        mShown = 0;
    }
    const Camera* camera = Camera::Main();
    if (camera) place(*camera, UIManager::Instance().GetScaleFactor());
}

void SquadCounter::track(Controller& level) {
    const bool sameLevel = mLevel == Handle<Controller>(&level);
    if (!sameLevel) {
        mLevel = Handle<Controller>(&level); // a new level: its squad is there from the start, no +1s
        mMembers.clear();
    }
    // Room for the squad the level has made room for, so that a recruit allocates nothing.
    if (mMembers.capacity() < level.Players.capacity()) mMembers.reserve(level.Players.capacity());
    if (mSeen.capacity() < level.Players.capacity()) mSeen.reserve(level.Players.capacity());
    mSeen.clear();
    for (const Handle<Node>& member : level.Players)
        if (const Node* n = member.Get(); n && n->Owner().ActiveInHierarchy())
            mSeen.push_back({member, n->Position()});
    if (sameLevel) {
        for (const Member& m : mSeen) {
            const bool known = std::any_of(mMembers.begin(), mMembers.end(),
                                           [&](const Member& old) { return old.Figure == m.Figure; });
            if (!known) popup(true);
        }
        for (const Member& old : mMembers)
            if (!contains(level.Players, old.Figure) || !old.Figure.Get() ||
                !old.Figure->Owner().ActiveInHierarchy())
                popup(false);
    }
    mMembers.swap(mSeen);
    const int count = static_cast<int>(mMembers.size());
    if (count != mShown) {
        if (sameLevel) mPopAge = 0;
        mShown = count;
        if (Node* bubble = Bubble.Get())
            if (Text* text = textAt(*bubble, "Count")) text->SetText(std::to_string(count));
    }
}

void SquadCounter::popup(bool gain) {
    UINode* model = PopupModel.Get();
    if (!model) return;
    Popup* free = nullptr;
    for (Popup& p : mPopups) {
        Node* label = p.Label.Get();
        if (!label) continue;
        if (label->Owner().ActiveSelf() && p.Age < MergeTime && (p.Count > 0) == gain) {
            p.Count += gain ? 1 : -1;
            if (Text* text = textAt(*label, "Label")) text->SetText(fmt::format("{:+d}", p.Count));
            return;
        }
        if (!free && !label->Owner().ActiveSelf()) free = &p;
    }
    if (!free) {
        SceneObject& copy = GetScene().Instantiate(model->Owner(), model->Parent());
        mPopups.push_back({Handle<Node>(copy.GetNode()), 0, 0, -1});
        free = &mPopups.back();
    }
    Node& label = *free->Label;
    label.Owner().SetActive(true);
    free->Count = gain ? 1 : -1;
    free->Age = 0;
    free->Y = -1;
    if (Text* text = textAt(label, "Label")) {
        text->SetText(gain ? "+1" : "-1");
        text->Color = gain ? GainColor : LossColor;
    }
}

void SquadCounter::place(const Camera& camera, float scale) {
    // The bubble over the middle of the squad.
    if (UINode* bubble = Bubble.Get()) {
        const bool shown = mShown > 0;
        if (bubble->Owner().ActiveSelf() != shown) bubble->Owner().SetActive(shown);
        if (shown) {
            Vec3 centre;
            float nearest = 1e30f;
            for (const Member& m : mMembers) {
                centre = centre + m.LastSeen;
                nearest = std::min(nearest, m.LastSeen.z);
            }
            centre = centre * (1.0f / static_cast<float>(mMembers.size()));
            // Round the boss the squad's middle is the boss: float over the front row instead.
            const Controller* level = mLevel.Get();
            if (level && level->InBossStage()) centre.z = nearest;
            const Vec3 p = camera.WorldToScreenPoint({centre.x, centre.y + Lift, centre.z});
            // A quick swell and settle when the number changes.
            const float t = PopTime > 0 ? std::clamp(mPopAge / PopTime, 0.0f, 1.0f) : 1.0f;
            const float pop = 1.0f + (PopScale - 1.0f) * 4.0f * t * (1.0f - t);
            bubble->AnchoredPosition = insideSafeArea(GetScene(), *bubble, {p.x, p.y}, scale * pop);
            bubble->SetLocalScale({scale * pop, scale * pop, 1.0f}); // its number scales with it
            mTop = {p.x, p.y + bubble->SizeDelta.y * scale};
        }
    }
    placePopups(scale);
}

void SquadCounter::placePopups(float scale) {
    // Rising from the bubble as it moves, fading in their second half; held inside the screen.
    const Vec2 screen = GetScene().ScreenSize();
    for (Popup& p : mPopups) {
        UINode* label = p.Label.Get() ? p.Label->AsUI() : nullptr;
        if (!label || !label->Owner().ActiveSelf()) continue;
        if (p.Age >= RiseTime) {
            label->Owner().SetActive(false);
            continue;
        }
        const float t = RiseTime > 0 ? p.Age / RiseTime : 1.0f;
        const Vec2 size = label->SizeDelta * scale; // pivot at the middle of its foot
        const float side = (p.Count > 0 ? 0.5f : -0.5f) * size.x;
        const float x =
            std::clamp(mTop.x + side, size.x * 0.5f, std::max(size.x * 0.5f, screen.x - size.x * 0.5f));
        // It rides the bubble sideways but never sinks, when the view moves the squad down the screen.
        float y = std::clamp(mTop.y + Rise * scale * t, 0.0f, std::max(0.0f, screen.y - size.y));
        if (p.Y >= 0) y = std::max(y, p.Y);
        p.Y = y;
        label->AnchoredPosition = {x, y};
        label->SetLocalScale({scale, scale, 1.0f});
        if (Text* text = textAt(*label, "Label")) text->Color.a = std::min(1.0f, 2.0f * (1.0f - t));
    }
}
