/*
 * Keeps the visibility callback for later focus reports and completes initialisation within the
 * call.
 */
#include "engine/sdk/SocialSdk.h"

void SocialSdk::Init(InitCallBack onInit, HideGameCallBack onHideGame, const std::string& /*authResponse*/) {
    mOnHideGame = std::move(onHideGame);
    mInitialized = !mFailInit;
    // Last, so onInit already sees the outcome in IsInitialized; it runs on failure too.
    if (onInit) onInit();
}

void SocialSdk::NotifyGameShown(bool isGameShown) {
    if (mOnHideGame) mOnHideGame(isGameShown);
}
