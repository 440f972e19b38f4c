#pragma once
// Sets its animator's "animation" to a random value from 4 to 14 and keeps it for 4 to 8 seconds of real
// time.

#include "engine/core/Component.h"

class RandomAnim : public Component {
public:
    void Start() override { pick(); }
    void Update() override;

private:
    void pick();

    float mStartTime = 0; // real time of the last pick
    float mNeedTime = 0;  // seconds the pick lasts
};
