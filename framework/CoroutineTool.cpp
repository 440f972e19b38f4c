/*
 * Queues work by key or by due time and runs it in one pass per frame. Keyed starts and stops wait
 * in lists that the next pass applies, so callbacks may ask for them; ticks and frame updates
 * enter their maps at once, so adding one is refused while its own map is walked. Removals are
 * collected during a step and carried out after it. Finished delayed calls go to a spare list that
 * later calls draw from.
 */
#include "framework/CoroutineTool.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/CoroutineHost.h"
#include "framework/DontDestroy.h"

#include <algorithm>
#include <stdexcept>

namespace {
/// Holds the scene's scheduler, so every scene starts with none.
struct CoroutineToolSlot : SceneService {
    std::unique_ptr<CoroutineTool> Tool;
};

/// Marks the map being walked, so callbacks that would change it fail cleanly instead of corrupting the walk.
template <class W> class WalkScope {
public:
    WalkScope(W& state, W walk) : mState(state) { mState = walk; }
    // Runs during unwinding too, so a callback that throws does not leave the map marked as
    // walked. W{} is Walk::None, the first enumerator.
    ~WalkScope() { mState = W{}; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    W& mState;
};
} // namespace

CoroutineTool& CoroutineTool::Instance() {
    auto& slot = Scene::Current().Service<CoroutineToolSlot>();
    if (!slot.Tool) {
        slot.Tool.reset(new CoroutineTool());
        // Stored before the host exists, so a read from the host's creation callbacks finds this one.
        slot.Tool->makeHost();
    }
    return *slot.Tool;
}

CoroutineTool::~CoroutineTool() = default;

void CoroutineTool::makeHost() {
    SceneObject& obj = Scene::Current().CreateObject("");
    mCoroutineObj = Handle<SceneObject>(obj);
    obj.AddComponent<DontDestroy>();
    mCoroutineComponent = Handle<CoroutineHost>(obj.AddComponent<CoroutineHost>());
    obj.SetName("CoroutineTool");
    // Room for the few keyed actions a level runs (a boss's entrance), so that starting and stopping them
    // mid-level allocates nothing.
    constexpr size_t keyedActions = 8;
    mStartList.Reserve(keyedActions);
    mCoroutines.Reserve(keyedActions);
    mStopList.reserve(keyedActions);
}

void CoroutineTool::StartCoroutine(const std::string& key, KeyedAction callBack) {
    mStartList.Set(key, std::move(callBack));
}

void CoroutineTool::StopCoroutine(const std::string& key) {
    // Stops are applied before starts: stop then start in one frame replaces the running action,
    // but start then stop leaves the new one running, since the stop sees only the old.
    mStopList.push_back(key);
}

void CoroutineTool::StopAllCoroutine() {
    checkNotWalking(Walk::KeyedActions, "StopAllCoroutine");
    mCoroutines.Clear();
}

void CoroutineTool::CallMethodAfterSeconds(ValueCallBack callBack, Any param, float delayTime) {
    DelayPair pair{std::move(callBack), std::move(param), delayTime, Time::RealTime()};
    // Out of room: twice as much at once, so a crowd's calls allocate in a few frames instead of many.
    if (mSparePairs.empty()) ReserveDelayedCalls(std::max<size_t>(16, 2 * mDelayPairs.size() + 1));
    mDelayPairs.push_back(std::move(mSparePairs.back()));
    mSparePairs.pop_back();
    *mDelayPairs.back() = std::move(pair);
}

// Counts pending and spare entries together: with 16 pending and none spare, the next call asks
// for 33 and 17 entries are made. All three lists get the full capacity because an entry moves
// through each of them.
void CoroutineTool::ReserveDelayedCalls(size_t count) {
    mDelayPairs.reserve(count);
    mSparePairs.reserve(count);
    while (mDelayPairs.size() + mSparePairs.size() < count)
        mSparePairs.push_back(std::make_shared<DelayPair>());
    if (CoroutineHost* host = mCoroutineComponent.Get()) host->mNeedDeleteList.reserve(count);
}

void CoroutineTool::StartUpdate(const std::string& key, StopWhenReturnTrueTick stopWhenReturnTrueCallBack,
                                ValueCallBack callBackWhenStop, Any param) {
    checkNotWalking(Walk::Ticks, "StartUpdate");
    // The key is stored in the value as well, so that the pass can list an ended tick for removal.
    mTicks.Insert(key, TickUpdatePair{key, std::move(stopWhenReturnTrueCallBack), std::move(callBackWhenStop),
                                      std::move(param)});
}

void CoroutineTool::StartMonoUpdate(const std::string& key, MonoUpdatePair::MonoUpdateCall update, Any param1,
                                    Any param2) {
    checkNotWalking(Walk::FrameUpdates, "StartMonoUpdate");
    mMonoUpdates.Insert(key, MonoUpdatePair{std::move(update), std::move(param1), std::move(param2)});
}

void CoroutineTool::StopMonoUpdate(const std::string& key) {
    // Only queued, which makes it usable from inside a frame update; cheakUpdateKey stays true
    // until the removal.
    mCoroutineComponent->mNeedDeleteMonoUpdate.push_back(key);
}

bool CoroutineTool::cheakUpdateKey(const std::string& key) const {
    return mMonoUpdates.Contains(key);
}

RoutineHandle CoroutineTool::StartEngineCoroutine(Routine routine) {
    return mCoroutineComponent->StartRoutine(std::move(routine));
}

void CoroutineTool::checkNotWalking(Walk walk, const char* what) const {
    if (mWalking == walk)
        throw std::logic_error(std::string("CoroutineTool::") + what +
                               " called from a callback of the step that walks the same map");
}

void CoroutineTool::stopCoroutine() {
    for (const std::string& key : mStopList)
        mCoroutines.Erase(key);
    mStopList.clear();
}

void CoroutineTool::startCoroutines() {
    if (mStartList.Empty()) return;
    mStartList.ForEach([this](const std::string& key, KeyedAction& action) {
        // A key that is still running keeps its old action; the new one is logged and dropped when
        // the list is cleared.
        if (mCoroutines.Contains(key)) {
            Log::Error(key);
            return;
        }
        mCoroutines.Insert(key, std::move(action));
    });
    mStartList.Clear();
}

void CoroutineTool::runPass(CoroutineHost& host) {
    stopCoroutine();
    startCoroutines();

    {
        WalkScope walking(mWalking, Walk::KeyedActions);
        mCoroutines.ForEach([](const std::string&, KeyedAction& action) {
            if (action) action();
        });
    }

    {
        WalkScope walking(mWalking, Walk::Ticks);
        mTicks.ForEach([&host](const std::string&, TickUpdatePair& tick) {
            // A tick without a check is never ended by the pass; it stays and keeps its key taken.
            if (!tick.StopCheckCall || !tick.StopCheckCall(tick.Param)) return;
            // Still inside the walk: the ended tick holds its key until the loop below, and
            // StartUpdate from here throws.
            if (tick.CallBackWhenStop) tick.CallBackWhenStop(tick.Param);
            host.mNeedDeleteTicks.push_back(tick.Key);
        });
    }
    for (const std::string& key : host.mNeedDeleteTicks)
        mTicks.Erase(key);
    host.mNeedDeleteTicks.clear();

    {
        WalkScope walking(mWalking, Walk::FrameUpdates);
        const float deltaTime = Time::DeltaTime();
        mMonoUpdates.ForEach([deltaTime](const std::string&, MonoUpdatePair& pair) {
            if (pair.Update) pair.Update(pair.Param1, pair.Param2, deltaTime);
        });
    }
    // Runs after the walk, so an update stopped before this pass is still called once more. A stop
    // queued by a delayed call waits for the next pass.
    for (const std::string& key : host.mNeedDeleteMonoUpdate)
        mMonoUpdates.Erase(key);
    host.mNeedDeleteMonoUpdate.clear();

    // By index, re-reading the length: calls queued by these callbacks are examined in this same step.
    for (size_t i = 0; i < mDelayPairs.size(); ++i) {
        // A copy, not a reference: the callback may queue calls and make the vector reallocate.
        const std::shared_ptr<DelayPair> pair = mDelayPairs[i];
        // Queued at 10.0 with a delay of 2.5, a call is skipped at 12.4 and runs at 12.5. A delay
        // of zero is due at once, even for a call queued during this step.
        if (Time::RealTime() - pair->StartTime < pair->DelayTime) continue;
        if (pair->CallBack) pair->CallBack(pair->Param);
        host.mNeedDeleteList.push_back(mDelayPairs[i]);
    }
    for (const auto& done : host.mNeedDeleteList) {
        auto it = std::find(mDelayPairs.begin(), mDelayPairs.end(), done);
        // An entry can be listed twice if an exception ended an earlier pass after collecting it;
        // the first round already took it out.
        if (it == mDelayPairs.end()) continue;
        // Kept for the next call, emptied so what the callback holds goes now.
        **it = DelayPair{};
        mSparePairs.push_back(std::move(*it));
        mDelayPairs.erase(it);
    }
    host.mNeedDeleteList.clear();
}
