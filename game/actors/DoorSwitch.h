#pragma once
// A floor switch: the first squad figure (or idle figure) that touches it swings its doors open over one
// second and sinks its plate over 0.4 seconds, on real time. It never resets.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <vector>

class DoorSwitch : public Component {
public:
    std::vector<Handle<Node>> Doors;
    std::vector<Vec3> Froms; // per door, local Euler angles (degrees) when closed
    std::vector<Vec3> Tos;   // per door, local Euler angles when open
    Handle<Node> Switch;     // the plate; the switch's own node when empty
    Vec3 UpSwitchPos;        // local position of the plate when up
    Vec3 DownSwitchPos;      // local position when pressed

    [[nodiscard]] bool IsOn() const noexcept { return mSwitchOn; }

    void Start() override;
    void Update() override;
    void OnTriggerBegin(Node& other) override;

    static void Reflect(Fields& f);

private:
    bool mSwitchOn = false;
    float mStartTime = 0; // real time of the trigger
};
