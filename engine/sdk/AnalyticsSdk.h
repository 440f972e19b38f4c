#pragma once
// Stand-in for the analytics SDK: it records that it was started and sends nothing anywhere.

#include "engine/core/Scene.h"

class AnalyticsSdk : public SceneService {
public:
    /// The current scene's SDK.
    [[nodiscard]] static AnalyticsSdk& Current() { return Scene::Current().Service<AnalyticsSdk>(); }

    void Initialize() noexcept { ++mInitializeCalls; }
    [[nodiscard]] bool IsInitialized() const noexcept { return mInitializeCalls > 0; }
    [[nodiscard]] int InitializeCalls() const noexcept { return mInitializeCalls; }

private:
    int mInitializeCalls = 0;
};
