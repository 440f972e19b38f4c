/*
 * Shows animation components at work, one per row, and drives them from buttons and a timer. Start
 * connects each row's buttons and hit counter; OnEnable starts the flip-books and the clock for
 * the automatic burst. A Play click reaches the component through play(), but fly-to items take a
 * detour: Burst only queues a Launch per group, and Update releases the items as they fall due.
 * Update then rewrites the labels from the components' current state, so describe() needs no
 * notice of changes.
 */
#include "gallery/AnimPage.h"

#include "anim/AutoFlyItem.h"
#include "anim/AutoFlyTo.h"
#include "anim/AutoHide.h"
#include "anim/BlinOutArea.h"
#include "anim/ColorAnim.h"
#include "anim/EulerAnim.h"
#include "anim/Frame.h"
#include "anim/FrameAnim.h"
#include "anim/PositionAnim.h"
#include "anim/ScaleAnim0.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/UINode.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/ClickListener.h"

#include <cstdio>

namespace {

// Only PositionAnim honours the playing flag; the other tweens run on whatever it says.
std::string playing(const BaseAnim& a, bool honoured) {
    if (a.IsPlaying()) return "  playing";
    return honoured ? "  stopped" : "  stopped (runs on)";
}

std::string num(float v, int decimals = 2) {
    char text[32];
    // Text beyond 31 characters is cut, since snprintf keeps the last byte for the terminator.
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
    return text;
}

std::string flags(std::initializer_list<std::pair<const char*, bool>> all) {
    // Joins the names that are on with single spaces: DoX on, DoY off, DoZ on gives "DoX DoZ".
    std::string out;
    for (const auto& [name, on] : all)
        if (on) out += std::string(out.empty() ? "" : " ") + name;
    return out.empty() ? "no axis" : out;
}

Node* demoOf(Node& row) {
    return row.Find("Demo");
}

} // namespace

void AnimPage::Reflect(Fields& f) {
    f.Add("Rows", &AnimPage::Rows);
    f.Add("BurstSize", &AnimPage::BurstSize).Range(0, 1000);
    f.Add("BurstInterval", &AnimPage::BurstInterval);
    f.Add("AutoBurstAt", &AnimPage::AutoBurstAt);
}

void AnimPage::Start() {
    for (const Handle<Node>& row : Rows)
        if (Node* r = row.Get()) wire(*r);
}

void AnimPage::OnEnable() {
    // Restarting the clock and clearing the flag together gives every opening its own automatic
    // burst. Launches still queued, live toasts and the hit count carry over.
    mOpenedAt = Time::RealTime();
    mAutoBurstDone = false;
    for (const Handle<Node>& row : Rows) {
        Node* r = row.Get();
        Node* demo = r ? demoOf(*r) : nullptr;
        if (!demo) continue;
        if (auto* book = demo->GetComponent<FrameAnim>()) book->Play();
    }
}

void AnimPage::wire(Node& row) {
    // The callbacks hold handles, not pointers, because a button or group may still call after the
    // page or row is gone; the checks then turn the call into nothing.
    const Handle<AnimPage> self(this);
    const Handle<Node> rowHandle(&row);
    for (const bool isPlay : {true, false}) {
        Node* button = row.Find(isPlay ? "Play" : "Stop");
        if (!button) continue;
        ClickListener::AddCallBack(
            *button,
            [self, rowHandle, isPlay](Handle<Node>, Any) {
                AnimPage* page = self.Get();
                if (Node* r = rowHandle.Get(); page && r) page->play(*r, isPlay);
            },
            Any());
    }
    Node* demo = demoOf(row);
    if (auto* group = demo ? demo->GetComponent<AutoFlyTo>() : nullptr) {
        group->OnHitTarget = [self, rowHandle] {
            AnimPage* page = self.Get();
            if (!page) return;
            // The count belongs to the page, so with several fly-to rows each counter shows the
            // shared total as of its own latest hit. A hit counts even when the row has no counter
            // text.
            ++page->mHits;
            Node* counter = rowHandle ? rowHandle->Find("Counter/Count") : nullptr;
            if (Text* text = counter ? counter->GetComponent<Text>() : nullptr)
                text->SetText(std::to_string(page->mHits));
        };
    }
}

void AnimPage::play(Node& row, bool play) {
    Node* demo = demoOf(row);
    if (!demo) return;
    // The first match decides, so a demo carrying several of these components has just one driven.
    // Toasts and bursts have nothing to stop: Stop on those rows does nothing, and Play on one
    // fly-to row launches on all of them.
    if (auto* tween = demo->GetComponent<BaseAnim>()) {
        play ? tween->Play() : tween->Stop();
    } else if (auto* book = demo->GetComponent<FrameAnim>()) {
        play ? book->Play() : book->Stop();
    } else if (demo->GetComponent<AutoHide>() && play) {
        spawnToast(row);
    } else if (demo->GetComponent<AutoFlyTo>() && play) {
        Burst();
    }
}

void AnimPage::spawnToast(Node& row) {
    Node* demo = demoOf(row);
    if (!demo) return;
    SceneObject& model = demo->Owner();
    // The model is active only while it is copied, so that the copy starts out active and the
    // model itself stays hidden afterwards.
    model.SetActive(true);
    SceneObject& toast = GetScene().Instantiate(model, &row);
    model.SetActive(false);
    toast.SetName("Toast");
    // Dropping dead handles before each append keeps the list from growing with every click. What
    // remains is in creation order, which describe() relies on to find a row's newest toast.
    std::erase_if(mToasts, [](const Handle<SceneObject>& t) { return !t.IsAlive(); });
    mToasts.emplace_back(&toast);
}

void AnimPage::Burst() {
    for (const Handle<Node>& row : Rows) {
        Node* r = row.Get();
        Node* demo = r ? demoOf(*r) : nullptr;
        auto* group = demo ? demo->GetComponent<AutoFlyTo>() : nullptr;
        if (!group) continue;
        Node* from = r->Find("Source");
        if (!from) from = r->Find("Play");
        // The start position is taken now, so a source that moves during the burst does not shift
        // the later items. The first item is due at once.
        mLaunches.push_back({Handle<AutoFlyTo>(group), AutoFlyItem::PositionOf(from ? *from : *r), BurstSize,
                             Time::RealTime()});
    }
}

void AnimPage::Update() {
    const float now = Time::RealTime();
    if (!mAutoBurstDone && now - mOpenedAt >= AutoBurstAt) {
        // Set before the burst so that later frames of this opening do not launch again.
        mAutoBurstDone = true;
        Burst();
        for (const Handle<Node>& row : Rows)
            if (Node* r = row.Get(); r && demoOf(*r) && demoOf(*r)->GetComponent<AutoHide>()) spawnToast(*r);
    }
    for (Launch& l : mLaunches) {
        AutoFlyTo* group = l.Group.Get();
        // Loops to catch up after a slow frame: with an interval of 0.1, a first item due at 5.0
        // and the time now 5.35, it releases the items due at 5.0, 5.1, 5.2 and 5.3.
        while (group && l.Left > 0 && now >= l.NextAt) {
            const int i = BurstSize - l.Left;
            group->GetSceneObject().SetActive(true); // the group switches itself off after its last landing
            // Spreads the items sideways in a repeating run of five, at -36, -18, 0, 18 and 36;
            // item 8 gives 8 % 5 - 2 = 1, so 18.
            group->AddItem(l.From + Vec3(static_cast<float>(i % 5 - 2) * 18.0f, 0, 0));
            --l.Left;
            // Counts on from the due time, not from now, so frame length does not slow the pace. A
            // zero or negative interval releases the whole burst in one frame, ended by Left
            // reaching 0.
            l.NextAt += BurstInterval > 0 ? BurstInterval : 0;
        }
    }
    // Erased after the loop, as erasing inside it would invalidate the iteration. A launch whose
    // group has died goes too, with its items unreleased.
    std::erase_if(mLaunches, [](const Launch& l) { return l.Left <= 0 || !l.Group; });
    for (const Handle<Node>& row : Rows) {
        Node* r = row.Get();
        Node* label = r ? r->Find("Label") : nullptr;
        // Comes after the launches, so the counts shown include the items released in this frame.
        if (Text* text = label ? label->GetComponent<Text>() : nullptr) text->SetText(describe(*r));
    }
}

std::string AnimPage::describe(Node& row) const {
    Node* demo = demoOf(row);
    if (!demo) return "(this row has no Demo)";
    if (auto* a = demo->GetComponent<ColorAnim>()) {
        const Graphic* g = demo->GetComponent<Graphic>();
        // Without a Graphic the label shows the values of a default Rgba.
        const Rgba c = g ? g->Color : Rgba{};
        return "ColorAnim  " + flags({{"DoR", a->DoR}, {"DoG", a->DoG}, {"DoB", a->DoB}, {"DoA", a->DoA}}) +
               "  DelayTime " + num(a->DelayTime, 1) + "\nr " + num(c.r) + "  g " + num(c.g) + "  b " +
               num(c.b) + "  a " + num(c.a) + playing(*a, false);
    }
    if (auto* a = demo->GetComponent<EulerAnim>()) {
        const Vec3 e = demo->LocalEulerAngles();
        return "EulerAnim  " + flags({{"DoX", a->DoX}, {"DoY", a->DoY}, {"DoZ", a->DoZ}}) +
               "  EulerScale.z " + num(a->EulerScale.z, 0) + "\nz " + num(e.z, 1) + " deg" +
               playing(*a, false);
    }
    if (auto* a = demo->GetComponent<PositionAnim>()) {
        const UINode* ui = demo->AsUI();
        // Reads the anchored position only when the tween is set to UI and the node is a UI node;
        // otherwise the local position.
        const float x = a->UI && ui ? ui->AnchoredPosition.x : demo->LocalPosition().x;
        return "PositionAnim  " + flags({{"DoX", a->DoX}, {"DoY", a->DoY}, {"DoZ", a->DoZ}}) +
               "  PosScale.x " + num(a->PosScale.x, 0) + "  Offset.x " + num(a->Offset.x, 0) + "\nx " +
               num(x, 1) + playing(*a, true);
    }
    if (auto* a = demo->GetComponent<ScaleAnim0>()) {
        return "ScaleAnim0  " + flags({{"DoX", a->DoX}, {"DoY", a->DoY}, {"DoZ", a->DoZ}}) +
               "  ScaleScale.x " + num(a->ScaleScale.x, 1) + "\nscale " + num(demo->LocalScale().x) +
               playing(*a, false);
    }
    if (auto* a = demo->GetComponent<FrameAnim>()) {
        return "FrameAnim  " + std::to_string(a->Sprites.size()) + " sprites  TimePerFrame " +
               num(a->TimePerFrame) + "\nframe " + std::to_string(a->Index()) +
               (a->IsPlaying() ? "  playing" : "  stopped");
    }
    if (auto* a = demo->GetComponent<Frame>()) {
        return "Frame  " + std::to_string(a->Frames.size()) + " frames  FramePerSecond " +
               num(a->FramePerSecond, 0) + (a->Loop ? "  Loop" : "") + "\nframe " +
               std::to_string(a->Index());
    }
    if (auto* a = demo->GetComponent<AutoHide>()) {
        const SceneObject* toast = nullptr;
        for (const Handle<SceneObject>& t : mToasts)
            if (t && t->GetNode().Parent() == &row) toast = t.Get();
        const AutoHide* live = toast ? toast->GetComponent<AutoHide>() : nullptr;
        const std::string state =
            live ? "goes in " + num(live->HideTime - (Time::RealTime() - live->StartTime()), 1) + " s"
                 : "gone: Play shows another";
        return "AutoHide  HideTime " + num(a->HideTime, 1) + "\n" + state;
    }
    if (auto* a = demo->GetComponent<BlinOutArea>()) {
        const Image* img = a->Img.Get();
        return "BlinOutArea  Speed " + num(a->Speed, 1) + "\nalpha " + num(img ? img->Color.a : 0);
    }
    if (auto* a = demo->GetComponent<AutoFlyTo>()) {
        // In flight and pooled are this group's own numbers; burst size and hits are the page's.
        return "AutoFlyTo  BurstSize " + std::to_string(BurstSize) + "\nin flight " +
               std::to_string(a->InFlight()) + "  pooled " + std::to_string(a->Pooled()) + "  hits " +
               std::to_string(mHits);
    }
    return "(no animation component on Demo)";
}
