#pragma once
// Drives the ProccessBar on its object with the run's progress from the level's start to its boss point: the
// bar goes back to 0 when a level starts and is sent on each time the camera passes the next twentieth of
// the way (each SetProccess restarts the bar's change, so it is not sent every frame).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class Controller;
class ProccessBar;

class LevelProgress : public Component {
public:
    static constexpr int kSteps = 20;

    void Update() override;

private:
    void restart(Controller& level);

    Handle<Controller> mLevel;
    float mStartZ = 0;
    int mSent = 0; // twentieths sent for this level
};
