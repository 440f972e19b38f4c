#include "autoplay/Autopilot.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/UINode.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "framework/UIManager.h"
#include "game/actors/BaseBoss.h"
#include "game/actors/BaseBullet.h"
#include "game/actors/BossHand.h"
#include "game/actors/DoorSwitch.h"
#include "game/actors/Ground.h"
#include "game/actors/MoveSaw.h"
#include "game/actors/PlayerMove.h"
#include "game/actors/Rotater.h"
#include "game/flow/Controller.h"
#include "game/flow/FailUI.h"
#include "game/flow/FinishUI.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The finger, in parts of the screen
constexpr float kGripX = 0.5f; // where the finger goes down
constexpr float kGripY = 0.25f;
constexpr float kEdgeMargin =
    30.0f; // pixels at 540 wide; lifted and put down at the middle this near an edge
constexpr float kMaxShiftPerFrame = 0.25f; // world units (about 17 pixels at 540 wide)
constexpr int kStartDelay = 30;            // frames between a level appearing and the first touch
constexpr int kReadDelay = 45;             // frames a window is looked at before its button is pressed
constexpr int kClickRetry = 90;            // frames after which an unanswered click is tried again

// The plan
constexpr float kLookAhead = 14.0f; // world units ahead of a figure that count
constexpr float kReach = 0.8f;      // a figure's radius and a margin for what it must keep clear of
constexpr float kGoalReach = 0.45f; // how near a figure's centre must come to an idle figure to touch it
constexpr float kStep = 0.05f;      // candidate shifts are this far apart
constexpr float kSpan = 14.0f;      // and reach this far either way
constexpr float kRecruitReward = 60.0f;
constexpr float kSwitchReward = 400.0f;

struct Bounds {
    Vec3 Min{1e9f, 1e9f, 1e9f};
    Vec3 Max{-1e9f, -1e9f, -1e9f};
    void Add(const Vec3& p) {
        Min = glm::min(glm::vec3(Min), glm::vec3(p));
        Max = glm::max(glm::vec3(Max), glm::vec3(p));
    }
};

/// The collider's box in its node's space: centre and half extents; false for a shape without size.
bool localBox(const Collider& c, Vec3& center, Vec3& half) {
    center = c.Center;
    if (const auto* s = dynamic_cast<const SphereCollider*>(&c)) {
        half = Vec3(s->Radius);
    } else if (const auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        half = b->Size * 0.5f;
    } else if (const auto* k = dynamic_cast<const CapsuleCollider*>(&c)) {
        half = Vec3(k->Radius, k->Height * 0.5f, k->Radius);
    } else if (const auto* m = dynamic_cast<const MeshCollider*>(&c)) {
        Bounds mesh;
        if (m->SharedMesh) {
            for (const Vec3& p : m->SharedMesh->Positions)
                mesh.Add(p);
        } else if (const auto* filter = m->GetSceneObject().GetComponent<MeshFilter>()) {
            if (auto drawn = filter->GetMesh()) {
                const MeshBounds mb = drawn->Bounds();
                mesh.Add(mb.Min);
                mesh.Add(mb.Max);
            }
        }
        if (mesh.Min.x > mesh.Max.x) return false;
        center = center + (mesh.Min + mesh.Max) * 0.5f;
        half = (mesh.Max - mesh.Min) * 0.5f;
    } else {
        return false;
    }
    return true;
}

/// The corners of the collider's box in the world, as it stands now.
std::array<Vec3, 8> worldCorners(const Collider& c, const Vec3& center, const Vec3& half) {
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        out[static_cast<size_t>(i)] = c.GetNode().TransformPoint(center + corner);
    }
    return out;
}

/// Where the finger goes down on the current screen.
Vec2 gripPoint() {
    const Scene* scene = Scene::CurrentOrNull();
    const Vec2 screen = scene ? scene->ScreenSize() : Vec2(Controller::kReferenceWidth, 960.0f);
    return {screen.x * kGripX, screen.y * kGripY};
}

} // namespace

Autopilot::Autopilot(int levels, ReportCallBack onReport) : mLevels(levels), mOnReport(std::move(onReport)) {
    mPointer.Position = gripPoint();
    // Planning and reporting allocate nothing once a level plays.
    mReports.reserve(static_cast<size_t>(std::max(levels, 0)));
    const auto cells = static_cast<size_t>(std::ceil(2 * kSpan / kStep)) + 1;
    mCost.reserve(cells);
    mImminent.reserve(cells);
    mClaimed.reserve(cells);
}

void Autopilot::reserveFor(const Controller& level) {
    mColliders.clear();
    LevelRecorder::LevelRoot(level).Owner().GetComponentsInChildren<Collider>(mColliders, true);
    // Pooled bullets and effects come and go; every figure has a collider.
    mColliders.reserve(4 * mColliders.size());
    mSolids.reserve(mColliders.capacity());
    mSolidsTaken = false; // a new level: take its colliders at the first look
    mBoxes.reserve(mColliders.capacity());
    mBoxParents.reserve(mColliders.capacity());
    mMembers.reserve(mColliders.capacity());
}

Autopilot::Pointer Autopilot::Step() {
    if (Done()) {
        mPointer.Held = false;
        return mPointer;
    }
    if (std::optional<LevelRecorder::Report> report = mRecorder.Watch()) {
        mReports.push_back(*report);
        if (mOnReport) mOnReport(*report);
        mPhase = Phase::Window;
        mWait = kReadDelay;
        mClickStep = 0;
        mPointer.Held = false;
        if (Done()) return mPointer;
    }

    Controller* level = Controller::Instance.Get();
    if (level && Handle<Controller>(level) != mLevel && mPhase != Phase::Window) {
        mLevel = Handle<Controller>(level);
        reserveFor(*level);
        mPhase = Phase::Starting;
        mWait = kStartDelay;
        mPointer = {false, gripPoint()};
    }

    switch (mPhase) {
    case Phase::Waiting:
        break;
    case Phase::Starting:
        if (--mWait <= 0) {
            mPointer = {true, gripPoint()};
            mPhase = Phase::Running;
        }
        break;
    case Phase::Running:
        if (!level || Handle<Controller>(level) != mLevel || level->InBossStage()) {
            mPointer.Held = false; // nothing to steer in the boss fight
            break;
        }
        if (mRegrip) {
            mPointer = {true, gripPoint()}; // a fresh touch takes up where the finger is
            mRegrip = false;
            break;
        }
        look(*level);
        steer(bestShift());
        break;
    case Phase::Window: {
        const UIManager& ui = UIManager::Instance();
        const char* window = ui.IsUIOpened("FinishUI") ? "FinishUI"
                             : ui.IsUIOpened("FailUI") ? "FailUI"
                                                       : nullptr;
        if (!window) {
            // The click went through: the next level is there (or comes with the next frame).
            mPhase = Phase::Waiting;
            mLevel.Reset();
            break;
        }
        // A panel that pops in late is pressed once it shows.
        if (--mWait <= 0 && (mClickStep != 0 || windowButtonShown(window))) clickWindow(window);
        break;
    }
    }
    return mPointer;
}

namespace {

const UINode* windowButton(const char* window) {
    UIBase* ui = UIManager::Instance().GetUI(window);
    Node* button = nullptr;
    if (auto* finish = dynamic_cast<FinishUI*>(ui)) button = finish->NoThanksBtn.Get();
    if (auto* fail = dynamic_cast<FailUI*>(ui)) button = fail->RestartBtn.Get();
    return button ? button->AsUI() : nullptr;
}

} // namespace

bool Autopilot::windowButtonShown(const char* window) {
    const UINode* rect = windowButton(window);
    if (!rect) return true; // the click reports what is missing
    const Rect r = rect->ScreenRect();
    return r.width > 1 && r.height > 1;
}

void Autopilot::clickWindow(const char* window) {
    const UINode* rect = windowButton(window);
    if (!rect) {
        Log::Error(std::string("autopilot: the window ") + window + " has no button to press");
        mWait = kClickRetry;
        return;
    }
    const Rect r = rect->ScreenRect();
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    switch (mClickStep) {
    case 0: // the finger comes over the button without touching
        mPointer = {false, centre};
        mClickStep = 1;
        break;
    case 1:
        mPointer = {true, centre};
        mClickStep = 2;
        break;
    default:
        mPointer = {false, centre};
        mClickStep = 0;
        mWait = kClickRetry; // if the window is still there then, press again
        break;
    }
}

void Autopilot::refreshSolids(const Controller& squad) {
    // Colliders come with objects, and objects are neither moved between parents nor given colliders in
    // play: the list stands until an object is made.
    Scene& scene = squad.GetScene();
    if (mSolidsTaken && scene.ObjectsCreated() == mSolidsMade) return;
    mSolidsTaken = true;
    mSolidsMade = scene.ObjectsCreated();
    mColliders.clear();
    // Activity is checked at each look.
    LevelRecorder::LevelRoot(squad).Owner().GetComponentsInChildren<Collider>(mColliders, true);
    mSolids.clear();
    for (Collider* c : mColliders) {
        const SceneObject& owner = c->GetSceneObject();
        if (owner.GetComponent<Ground>() || owner.GetComponent<BaseBullet>() ||
            owner.GetComponent<BossHand>() || owner.GetComponent<BaseBoss>())
            continue;
        mSolids.push_back({Handle<Collider>(c), owner.GetComponent<PlayerMove>(),
                           owner.GetComponent<DoorSwitch>(), owner.GetComponentInParent<MoveSaw>(),
                           owner.GetComponentInParent<Rotater>(), owner.GetComponent<BaseEnemy>()});
    }
}

void Autopilot::look(const Controller& squad) {
    mMembers.clear();
    mBoxes.clear();
    mBoxParents.clear();
    for (const Handle<Node>& member : squad.Players)
        if (const Node* n = member.Get(); n && n->Owner().ActiveInHierarchy())
            mMembers.push_back({n->Position().x, n->Position().z});
    if (mMembers.empty()) return;
    mMinX = mMaxX = mMembers.front().x;
    float nearZ = mMembers.front().y;
    for (const Vec2& m : mMembers) {
        mMinX = std::min(mMinX, m.x);
        mMaxX = std::max(mMaxX, m.x);
        nearZ = std::min(nearZ, m.y);
    }

    refreshSolids(squad);
    for (const Solid& solid : mSolids) {
        const Collider* c = solid.Source.Get();
        Vec3 center, half;
        if (!c || !c->IsActiveAndEnabled() || !localBox(*c, center, half)) continue;
        const std::array<Vec3, 8> corners = worldCorners(*c, center, half);
        Bounds b;
        for (const Vec3& p : corners)
            b.Add(p);
        if (b.Max.z < nearZ - kReach) continue; // passed
        Box box{b.Min.x, b.Max.x, b.Min.z, b.Max.z, 0.0f};
        if (const PlayerMove* figure = solid.Figure) {
            if (figure->CurState != PlayerMove::State::Idle) continue;
            const Vec3 p = c->GetNode().Position();
            mBoxes.push_back({p.x, p.x, p.z, p.z, kRecruitReward});
            mBoxParents.push_back(nullptr);
            continue;
        }
        if (const DoorSwitch* plate = solid.Plate) {
            if (plate->IsOn()) continue;
            const float inset = std::min(0.4f, (box.X1 - box.X0) * 0.5f);
            mBoxes.push_back({box.X0 + inset, box.X1 - inset, box.Z0, box.Z1, kSwitchReward});
            mBoxParents.push_back(nullptr);
            continue;
        }
        if (const MoveSaw* saw = solid.Saw) {
            // Wherever it is on its run now, it sweeps the whole run.
            const float x = saw->GetNode().Position().x;
            box.X0 = saw->LeftX - (x - box.X0);
            box.X1 = saw->RightX + (box.X1 - x);
        }
        if (const Rotater* spinner = solid.Spinner) {
            // It turns about its forward axis: take the circle it sweeps.
            const Vec3 hub = spinner->GetNode().Position();
            float radius = 0;
            for (const Vec3& p : corners)
                radius = std::max(radius, std::hypot(p.x - hub.x, p.y - hub.y));
            box.X0 = std::min(box.X0, hub.x - radius);
            box.X1 = std::max(box.X1, hub.x + radius);
        }
        if (const BaseEnemy* enemy = solid.Enemy) {
            // A patrolling guard is carried along its route.
            const float hx = (b.Max.x - b.Min.x) * 0.5f;
            for (const Handle<Node>& point : enemy->PatrolPoints)
                if (const Node* p = point.Get()) {
                    box.X0 = std::min(box.X0, p->Position().x - hx);
                    box.X1 = std::max(box.X1, p->Position().x + hx);
                    box.Z0 = std::min(box.Z0, p->Position().z - hx);
                    box.Z1 = std::max(box.Z1, p->Position().z + hx);
                }
        }
        // A door is a row of panels on one hinge: one thing to keep clear of, as the eye sees it.
        const Node* parent = c->GetNode().Parent();
        const auto same = std::find(mBoxParents.begin(), mBoxParents.end(), parent);
        if (parent && same != mBoxParents.end()) {
            Box& whole = mBoxes[static_cast<size_t>(same - mBoxParents.begin())];
            whole.X0 = std::min(whole.X0, box.X0);
            whole.X1 = std::max(whole.X1, box.X1);
            whole.Z0 = std::min(whole.Z0, box.Z0);
            whole.Z1 = std::max(whole.Z1, box.Z1);
            continue;
        }
        mBoxes.push_back(box);
        mBoxParents.push_back(parent);
    }
}

float Autopilot::bestShift() {
    if (mMembers.empty()) return 0;
    // Candidate shifts on a grid. The controller refuses a shift once a figure is at a bound; stay a little
    // inside them.
    const float lo = std::max(-kSpan, Controller::kLeftBound + 0.05f - mMinX);
    const float hi = std::min(kSpan, Controller::kRightBound - 0.05f - mMaxX);
    // A degenerate level (a zero scale, say) gives boxes without finite extents: nothing to plan with.
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return 0;
    const auto cells = static_cast<size_t>(std::floor((hi - lo) / kStep)) + 1;
    mCost.assign(cells, 0.0f);
    mImminent.assign(cells, 0.0f);
    mClaimed.assign(cells, -1);
    // Calls add(c) for every candidate shift lo + c * kStep strictly between from and to.
    auto cover = [&](float from, float to, auto&& add) {
        if (!std::isfinite(from) || !std::isfinite(to)) return;
        from = std::clamp(from, lo - kStep, hi + kStep); // keeps the cell numbers below within a long
        to = std::clamp(to, lo - kStep, hi + kStep);
        const long first = std::max(static_cast<long>(std::floor((from - lo) / kStep)) + 1, 0L);
        const long last =
            std::min(static_cast<long>(std::ceil((to - lo) / kStep)) - 1, static_cast<long>(cells) - 1);
        for (long c = first; c <= last; ++c)
            add(static_cast<size_t>(c));
    };
    for (size_t b = 0; b < mBoxes.size(); ++b) {
        const Box& box = mBoxes[b];
        for (const Vec2& m : mMembers) {
            if (box.Reward > 0) {
                // A reward once per shift that brings any figure onto it.
                const float ahead = box.Z0 - m.y;
                if (ahead < -kGoalReach || ahead > kLookAhead) continue;
                const float reward = box.Reward * (1.0f + 1.0f / (1.0f + std::max(ahead, 0.0f)));
                cover(box.X0 - kGoalReach - m.x, box.X1 + kGoalReach - m.x, [&](size_t c) {
                    if (mClaimed[c] == static_cast<int>(b)) return;
                    mClaimed[c] = static_cast<int>(b);
                    mCost[c] -= reward;
                });
                continue;
            }
            const float ahead = box.Z0 - kReach - m.y;
            if (m.y > box.Z1 + kReach || ahead > kLookAhead) continue;
            const bool imminent = ahead <= 0.5f;
            const float penalty = imminent ? 1000.0f : 100.0f + 300.0f / (1.0f + ahead);
            cover(box.X0 - kReach - m.x, box.X1 + kReach - m.x, [&](size_t c) {
                mCost[c] += penalty;
                if (imminent) mImminent[c] += penalty;
            });
        }
    }
    // Only shifts reachable without sliding through what is beside the squad now.
    const auto start = static_cast<size_t>(std::lround((std::clamp(0.0f, lo, hi) - lo) / kStep));
    size_t left = 0, right = cells - 1;
    if (mImminent[std::min(start, cells - 1)] == 0.0f) {
        left = right = std::min(start, cells - 1);
        while (left > 0 && mImminent[left - 1] == 0.0f)
            --left;
        while (right + 1 < cells && mImminent[right + 1] == 0.0f)
            ++right;
    }
    float best = 0, bestCost = 1e30f;
    for (size_t c = left; c <= right; ++c) {
        const float shift = lo + kStep * static_cast<float>(c);
        const float total = mCost[c] + std::abs(shift) * 2.0f; // rather stay than move for nothing
        if (total < bestCost - 1e-3f) {
            best = shift;
            bestCost = total;
        }
    }
    return best;
}

void Autopilot::steer(float shift) {
    const float move = std::clamp(shift, -kMaxShiftPerFrame, kMaxShiftPerFrame);
    const float width = mLevel->GetScene().ScreenSize().x;
    const float x = mPointer.Position.x + move / Controller::SideFactor(width);
    const float margin = kEdgeMargin * (width / Controller::kReferenceWidth);
    if (x < margin || x > width - margin) {
        // Out of room on the glass: lift the finger here, and put it down at the middle next frame.
        mPointer.Held = false;
        mRegrip = true;
        return;
    }
    mPointer = {true, {x, gripPoint().y}};
}
