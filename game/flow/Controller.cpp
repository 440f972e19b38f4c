#include "game/flow/Controller.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ContentError.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "framework/CoroutineTool.h"
#include "framework/UIManager.h"
#include "game/actors/BaseBoss.h"
#include "game/actors/FigureAnimation.h"
#include "game/actors/GameSounds.h"
#include "game/actors/PlayerMove.h"
#include "game/actors/TouchFeel.h"
#include "game/flow/GameUI.h"
#include "game/flow/Huds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

Handle<Controller> Controller::Instance;

void Controller::Reflect(Fields& f) {
    f.Add("BloodEffect", &Controller::BloodEffect);
    f.Add("BloodEffect1", &Controller::BloodEffect1);
    f.Add("Cam", &Controller::Cam);
    f.Add("Players", &Controller::Players);
    f.Add("BossPoint", &Controller::BossPoint);
    f.Add("BossGroup", &Controller::BossGroup);
    f.Add("Dir", &Controller::Dir).NonZero();
    f.Add("Speed", &Controller::Speed).Above(0, kMaxSpeed);
}

namespace {
PlayerMove* FigureOf(const Handle<Node>& member) {
    Node* node = member.Get();
    return node ? node->GetComponent<PlayerMove>() : nullptr;
}

GameUI* GameWindow() {
    return dynamic_cast<GameUI*>(UIManager::Instance().GetUI("GameUI"));
}
} // namespace

void Controller::OnCreate() {
    Instance = Handle<Controller>(this);
    // The level is drawn in the frame it is made in, before any Start: show the start screen already. Start
    // checks the content and does the same again.
    UIManager& ui = UIManager::Instance();
    if (!ui.IsUIOpened("GameUI")) ui.Open("GameUI", {});
    if (GameUI* window = GameWindow()) window->ShowHand();
    if (Huds* huds = Huds::Instance()) huds->ClearHuds();
}

void Controller::Start() {
    // The run needs these; without them the level cannot play, so the controller stops here.
    const std::pair<const char*, const Handle<Node>*> required[] = {
        {"Cam", &Cam}, {"BossPoint", &BossPoint}, {"BossGroup", &BossGroup}};
    bool missing = false;
    for (const auto& [field, ref] : required)
        if (!ref->Get()) {
            ReportContentError(*this, field, "is not set; the controller stops");
            missing = true;
        }
    // A squad that names no figure, or that never moves, never reaches the boss.
    if (std::none_of(Players.begin(), Players.end(),
                     [](const Handle<Node>& m) { return FigureOf(m) != nullptr; })) {
        ReportContentError(*this, "Players", "names no figure; the controller stops");
        missing = true;
    }
    // NaN fails both tests, as a zero does.
    const bool noDir = !(Dir.Length() > 0.0f) || !std::isfinite(Dir.Length());
    if (noDir || !(Speed > 0.0f)) {
        const std::string value =
            noDir ? fmt::format("[{}, {}, {}]", Dir.x, Dir.y, Dir.z) : fmt::format("{}", Speed);
        const bool zero = noDir ? Dir.Length() == 0.0f : Speed == 0.0f;
        ReportContentError(*this, noDir ? "Dir" : "Speed",
                           (zero ? std::string("is zero") : "is " + value) +
                               "; the squad never reaches the boss, the controller stops");
        missing = true;
    }
    if (missing) {
        stop();
        return;
    }
    if (!UIManager::Instance().IsUIOpened("GameUI") && !openWindow("GameUI", "; the controller stops")) {
        stop();
        return;
    }
    GameUI* window = GameWindow();
    if (!window) {
        ReportContentError(*this, "window \"GameUI\"", "is not a GameUI window; the controller stops");
        stop();
        return;
    }
    window->ShowHand();
    if (Huds* huds = Huds::Instance()) huds->ClearHuds();
    // In the boss fight every figure keeps a side-step change queued, and queues the next one while its
    // current one runs: room for all of them now, while the level is being made, rather than mid-fight.
    // Every figure of the level may join the squad: room for them all, so a recruit allocates nothing.
    const size_t figures = GetSceneObject().GetComponentsInChildren<PlayerMove>(true).size();
    CoroutineTool::Instance().ReserveDelayedCalls(2 * figures);
    Players.reserve(figures);
    GameSounds::Current().Preload();
    BossGroup->Owner().GetComponentsInChildren<BaseBoss>(mBosses);
    checkRun();
}

void Controller::checkRun() {
    // Faster than this the squad passes what it should meet within a frame: say so once and run at the most.
    if (Speed > kMaxSpeed) {
        ReportContentError(*this, "Speed",
                           fmt::format("is {}; it must be at most {} units per second; the squad runs at {}",
                                       Speed, kMaxSpeed, kMaxSpeed));
        Speed = kMaxSpeed;
    }
}

void Controller::stop() {
    mStopped = true;
    SetEnabled(false);
}

bool Controller::openWindow(const char* name, const char* outcome) {
    UIManager& ui = UIManager::Instance();
    if (ui.IsUIOpened(name)) {
        ui.Open(name, {}); // refused and logged by the window manager, as a second request should be
        return true;
    }
    ui.Open(name, {});
    if (ui.IsUIOpened(name)) return true;
    ReportContentError(*this, std::string("window \"") + name + "\"",
                       std::string("cannot be opened") + outcome);
    return false;
}

void Controller::setAnimations(int value) {
    for (const Handle<Node>& member : Players)
        if (Node* node = member.Get()) SetFigureAnimation(node->Owner(), value);
}

void Controller::move() {
    if (mBossStage) return;
    const Input& input = Input::Current();
    if (input.PointerPressed()) {
        if (GameUI* window = GameWindow()) window->HideHand();
        mMoving = true;
        mLastMousePos = input.PointerPosition();
        setAnimations(1);
    }
    if (!mMoving) return;

    const float dx = input.PointerPosition().x - mLastMousePos.x;
    const Vec3 shift{dx * SideFactor(GetScene().ScreenSize().x), 0.0f, 0.0f};
    bool allowed = true;
    for (const Handle<Node>& member : Players) {
        const Node* node = member.Get();
        if (!node) continue;
        if ((shift.x < 0 && node->Position().x <= kLeftBound) ||
            (shift.x > 0 && node->Position().x >= kRightBound)) {
            allowed = false; // one member at a bound holds the whole squad
            break;
        }
    }
    const Vec3 run = Dir * (Time::DeltaTime() * Speed);
    for (const Handle<Node>& member : Players)
        if (Node* node = member.Get()) node->SetPosition(node->Position() + (allowed ? shift : Vec3()) + run);
    Node& cam = *Cam;
    cam.SetPosition(cam.Position() + run);
    mLastMousePos = input.PointerPosition();

    if (cam.Position().z >= BossPoint->Position().z) {
        setAnimations(0);
        mMoving = false;
        mBossStage = true;
        ShowBoss();
    }
}

void Controller::AddPlayer(Node& trans) {
    const Handle<Node> member(trans);
    if (std::find(Players.begin(), Players.end(), member) == Players.end()) Players.push_back(member);
}

void Controller::DeletePlayer(Node& trans) {
    auto it = std::find(Players.begin(), Players.end(), Handle<Node>(trans));
    if (it != Players.end()) Players.erase(it);
    if (!Players.empty()) return;
    Log::Info("lose");
    GameSounds::Current().Play("Lose");
    openWindow("FailUI");
}

void Controller::ShowDeadEffect(const Vec3& pos, const Rgba& col) {
    const Vec3 at{pos.x, kEffectHeight, pos.z};
    spawnEffect(BloodEffect, "BloodEffect", at, col, true);
    spawnEffect(BloodEffect1, "BloodEffect1", at, col, false);
}

void Controller::spawnEffect(const std::shared_ptr<ObjectTemplate>& effect, const char* field, const Vec3& at,
                             const Rgba& col, bool tintObject) {
    if (!effect) {
        ReportContentError(*this, field, "is not set; no death effect is shown");
        return;
    }
    SceneObject& instance = effect->Instantiate(GetScene());
    instance.GetNode().SetPosition(at);
    const std::vector<ParticleEmitter*> emitters = instance.GetComponentsInChildren<ParticleEmitter>();
    for (ParticleEmitter* emitter : emitters)
        emitter->StartColor = col;
    if (!emitters.empty()) emitters.front()->Play(true);
    if (!tintObject) return;
    Node* object = instance.GetNode().Find("Object");
    Renderer* renderer = object ? object->GetComponent<Renderer>() : nullptr;
    if (!renderer) {
        ReportContentError(*this, field, "has no child \"Object\" with a renderer to tint");
        return;
    }
    renderer->GetMaterial()->SetColor("_Color", col);
}

void Controller::ShowBoss() {
    if (Node* group = BossGroup.Get()) {
        mBosses.clear();
        group->Owner().GetComponentsInChildren<BaseBoss>(mBosses);
        for (BaseBoss* boss : mBosses)
            boss->Enter();
    }
    WaitBoss();
}

void Controller::WaitBoss() {
    for (const Handle<Node>& member : Players)
        if (PlayerMove* figure = FigureOf(member)) {
            figure->CurState = PlayerMove::State::WaitBoss;
            figure->Attacking = false;
        }
}

void Controller::AttackBoss() {
    // By index: a figure's side-step change never changes the list, but stay safe against it.
    for (size_t i = 0; i < Players.size(); ++i)
        if (PlayerMove* figure = FigureOf(Players[i])) figure->AttackBoss();
}

void Controller::BossDead() {
    Node* group = BossGroup.Get();
    if (!group) return;
    for (Node* child : group->Children())
        if (child->Owner().ActiveSelf()) return; // another boss still stands
    for (size_t i = 0; i < Players.size(); ++i)
        if (PlayerMove* figure = FigureOf(Players[i])) figure->Win();
    GameSounds::Current().Play("Win");
    touch_feel::Win();
    openWindow("FinishUI");
}
