#pragma once
// Starts the social SDK when the game starts and lets it pause the game while its own screens cover it.

#include "engine/core/Component.h"

class SocialSdkBootstrap : public Component {
public:
    void OnCreate() override;
    /// The SDK's initialisation-complete callback.
    void InitCallback();
    /// The SDK's game-visibility callback: hidden stops frame time, shown restores the rate of 1.
    void OnHideGame(bool isGameShown);
};
