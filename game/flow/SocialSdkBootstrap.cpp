/*
 * Initialises the SDK, or only activates the app when that has already happened, and maps the
 * SDK's visibility reports onto the time scale. The object outlives scene loads, so that its
 * callbacks still find it.
 */
#include "game/flow/SocialSdkBootstrap.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/SocialSdk.h"

void SocialSdkBootstrap::OnCreate() {
    GetSceneObject().SetKeepAcrossLoads();
    SocialSdk& sdk = SocialSdk::Current();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The callbacks may arrive after this component is gone; the handle then yields null and they
    // do nothing.
    const Handle<SocialSdkBootstrap> self(this);
    sdk.Init(
        [self] {
            if (SocialSdkBootstrap* bootstrap = self.Get()) bootstrap->InitCallback();
        },
        [self](bool isGameShown) {
            if (SocialSdkBootstrap* bootstrap = self.Get()) bootstrap->OnHideGame(isGameShown);
        });
}

void SocialSdkBootstrap::InitCallback() {
    SocialSdk& sdk = SocialSdk::Current();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        Log::Info("Failed to initialize the social SDK");
}

void SocialSdkBootstrap::OnHideGame(bool isGameShown) {
    Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}
