#pragma once
// Stand-in for the social-network SDK: initialisation with a completion and a visibility callback, and app
// activation. The platform layer reports focus loss and gain through NotifyGameShown.

#include "engine/core/Scene.h"

#include <functional>
#include <string>

class SocialSdk : public SceneService {
public:
    using InitCallBack = std::function<void()>;
    using HideGameCallBack = std::function<void(bool isGameShown)>;

    /// The current scene's SDK.
    [[nodiscard]] static SocialSdk& Current() { return Scene::Current().Service<SocialSdk>(); }

    [[nodiscard]] bool IsInitialized() const noexcept { return mInitialized; }
    /// Completes at once (on the caller's thread) and then calls onInit; an empty callback is skipped.
    void Init(InitCallBack onInit, HideGameCallBack onHideGame, const std::string& authResponse = {});
    void ActivateApp() noexcept { ++mActivations; }
    [[nodiscard]] int Activations() const noexcept { return mActivations; }

    /// The platform: the game's window lost (false) or regained (true) focus. Calls the visibility callback
    /// given to Init, if any.
    void NotifyGameShown(bool isGameShown);

    /// Tests: makes the next Init complete without initialising, as when the network is down.
    void SetFailInit(bool fail) noexcept { mFailInit = fail; }

private:
    HideGameCallBack mOnHideGame;
    bool mInitialized = false;
    bool mFailInit = false;
    int mActivations = 0;
};
