#pragma once
// The game's scheduler: keyed per-frame actions, tick updates, frame updates and delayed calls on real time,
// run once per frame by the hidden host object "CoroutineTool". One scheduler per scene, made on first read.
//
// Pass order (CoroutineHost::Update): stops, starts, keyed actions, tick updates, removal of ended ticks,
// frame updates, removal of stopped frame updates, delayed calls that are due, removal of the calls that ran.
// No error handling is installed around callbacks: an exception ends the pass and reaches the engine's guard;
// entries collected for removal stay in their lists until the removal step of a later pass.

#include "engine/core/Any.h"
#include "engine/core/Handle.h"
#include "engine/core/PlaceMap.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CoroutineHost;
class SceneObject;

class CoroutineTool {
public:
    using KeyedAction = std::function<void()>;
    using ValueCallBack = std::function<void(const Any& param)>;
    using StopWhenReturnTrueTick = std::function<bool(const Any& param)>;

    struct DelayPair {
        ValueCallBack CallBack;
        Any Param;
        float DelayTime = 0; // seconds
        float StartTime = 0; // real time when queued
    };
    struct MonoUpdatePair {
        using MonoUpdateCall = std::function<void(const Any& param1, const Any& param2, float deltaTime)>;
        MonoUpdateCall Update;
        Any Param1;
        Any Param2;
    };
    struct TickUpdatePair {
        std::string Key;
        StopWhenReturnTrueTick StopCheckCall;
        ValueCallBack CallBackWhenStop;
        Any Param; // given to both callbacks
    };

    /// The current scene's scheduler; the first read makes it and its host object.
    static CoroutineTool& Instance();

    CoroutineTool(const CoroutineTool&) = delete;
    CoroutineTool& operator=(const CoroutineTool&) = delete;
    ~CoroutineTool();

    // Keyed per-frame actions
    /// Runs `callBack` every frame under `key` from the next pass on; replaces a start still pending for
    /// `key`.
    void StartCoroutine(const std::string& key, KeyedAction callBack);
    /// Removes the action under `key` at the start of the next pass.
    void StopCoroutine(const std::string& key);
    /// Removes every running keyed action at once; pending starts and stops stay. Not from a keyed action.
    void StopAllCoroutine();

    // Delayed calls
    /// Calls `callBack(param)` once, at the first pass at least `delayTime` seconds of real time from now.
    void CallMethodAfterSeconds(ValueCallBack callBack, Any param, float delayTime);
    /// Makes room for `count` delayed calls pending at once, so that queueing them allocates nothing.
    void ReserveDelayedCalls(size_t count);

    // Tick and frame updates
    /// Checks `stopWhenReturnTrueCallBack(param)` every pass until it is true, then calls
    /// `callBackWhenStop(param)` once. Throws std::invalid_argument when a running tick holds `key`; not from
    /// a tick callback.
    void StartUpdate(const std::string& key, StopWhenReturnTrueTick stopWhenReturnTrueCallBack,
                     ValueCallBack callBackWhenStop, Any param);
    /// Calls `update(param1, param2, frame time)` every pass until stopped. Throws std::invalid_argument when
    /// `key` is registered (a pending stop still counts); not from a frame update.
    void StartMonoUpdate(const std::string& key, MonoUpdatePair::MonoUpdateCall update, Any param1,
                         Any param2);
    /// Removes the frame update right after the frame-update step of the pass in progress or of the next one.
    void StopMonoUpdate(const std::string& key);
    [[nodiscard]] bool cheakUpdateKey(const std::string& key) const;

    /// Runs an engine routine on the host component; it lives as long as the host object.
    RoutineHandle StartEngineCoroutine(Routine routine);
    void CallMethod() {}

private:
    friend class CoroutineHost;
    enum class Walk { None, KeyedActions, Ticks, FrameUpdates };

    CoroutineTool() = default;
    void makeHost();
    void stopCoroutine();
    void startCoroutines();
    /// The pass; run by the host's per-frame call.
    void runPass(CoroutineHost& host);
    void checkNotWalking(Walk walk, const char* what) const;

    PlaceMap<KeyedAction> mStartList;
    PlaceMap<KeyedAction> mCoroutines;
    std::vector<std::string> mStopList;
    PlaceMap<TickUpdatePair> mTicks;
    // Shared so an entry keeps its identity (removal is by entry) and its callback stays put while later
    // calls are queued during the delayed-call step.
    std::vector<std::shared_ptr<DelayPair>> mDelayPairs;
    std::vector<std::shared_ptr<DelayPair>> mSparePairs; // done entries, reused by later calls
    PlaceMap<MonoUpdatePair> mMonoUpdates;
    Handle<SceneObject> mCoroutineObj;
    Handle<CoroutineHost> mCoroutineComponent;
    Walk mWalking = Walk::None;
};
