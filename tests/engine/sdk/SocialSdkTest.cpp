/*
 * Checks that SocialSdk reports the result of Init through a callback, forwards visibility changes
 * to the hook given with it, and is uninitialised again in a new Scene.
 */
#include "engine/sdk/SocialSdk.h"
#include "engine/sdk/AnalyticsSdk.h"

#include <gtest/gtest.h>

namespace {

TEST(SocialSdk, InitCompletesThroughTheCallbackAndKeepsTheVisibilityHook) {
    Scene scene;
    SocialSdk& sdk = SocialSdk::Current();
    std::vector<std::string> calls;
    sdk.Init([&] { calls.push_back(sdk.IsInitialized() ? "init:ok" : "init:failed"); },
             [&](bool shown) { calls.push_back(shown ? "shown" : "hidden"); });
    sdk.NotifyGameShown(false);
    sdk.NotifyGameShown(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"init:ok", "hidden", "shown"}));
}

TEST(SocialSdk, AFailedInitCallsBackUninitialisedAndEachSceneStartsClean) {
    {
        Scene scene;
        SocialSdk::Current().SetFailInit(true);
        // Starts true, so a callback that never runs fails the expectation just like one that
        // reports success.
        bool initialised = true;
        SocialSdk::Current().Init([&] { initialised = SocialSdk::Current().IsInitialized(); }, nullptr);
        EXPECT_FALSE(initialised);
        SocialSdk::Current().NotifyGameShown(false); // no visibility callback: nothing happens
        AnalyticsSdk::Current().Initialize();
    }
    Scene fresh;
    EXPECT_FALSE(SocialSdk::Current().IsInitialized());
    // Initialize() was called on this SDK in the scene above, so its flag shows the reset.
    EXPECT_FALSE(AnalyticsSdk::Current().IsInitialized());
}

} // namespace
