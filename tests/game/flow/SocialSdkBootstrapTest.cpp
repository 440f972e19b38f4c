/*
 * Drives the bootstrap component through the SDK's own test controls: a start that succeeds and
 * then hides and shows the game, and a start that fails.
 */
#include "game/flow/SocialSdkBootstrap.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/SocialSdk.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SocialSdkBootstrap, VisibilityCallbackStopsFrameTimeWhileHiddenAndRestoresTheNormalRate) {
    SceneRunner run;
    run.scene().CreateObject("Social").AddComponent<SocialSdkBootstrap>();
    EXPECT_EQ(SocialSdk::Current().Activations(), 1); // initialised, then the app activation
    // Half speed tells the two outcomes apart: showing the game again must give a full frame, not
    // half of one.
    Time::SetTimeScale(0.5f);
    SocialSdk::Current().NotifyGameShown(false);
    run.Frames(1);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    SocialSdk::Current().NotifyGameShown(true);
    run.Frames(1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), SceneRunner::kFrame);
}

TEST(SocialSdkBootstrap, AFailedInitialisationIsLoggedOnceAndTheGameRunsOn) {
    LogCapture log;
    SceneRunner run;
    // Must come before the component is added, since initialisation runs during AddComponent, with
    // no frame in between.
    SocialSdk::Current().SetFailInit(true);
    run.scene().CreateObject("Social").AddComponent<SocialSdkBootstrap>();
    EXPECT_EQ(SocialSdk::Current().Activations(), 0);
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"Failed to initialize the social SDK"});
}

} // namespace
