/*
 * A figure's first touch latches mSwitchOn and stamps the time; from then on Update works out
 * doors and plate from the time elapsed, so no progress is stored between frames.
 */
#include "game/actors/DoorSwitch.h"

#include "engine/core/ContentError.h"
#include "engine/core/Time.h"
#include "game/actors/PlayerMove.h"

#include <algorithm>

void DoorSwitch::Reflect(Fields& f) {
    f.Add("Doors", &DoorSwitch::Doors);
    f.Add("Froms", &DoorSwitch::Froms);
    f.Add("Tos", &DoorSwitch::Tos);
    f.Add("Switch", &DoorSwitch::Switch);
    f.Add("UpSwitchPos", &DoorSwitch::UpSwitchPos);
    f.Add("DownSwitchPos", &DoorSwitch::DownSwitchPos);
}

void DoorSwitch::Start() {
    if (Switch.IsEmpty()) Switch = Handle<Node>(GetNode());
    if (Froms.size() < Doors.size() || Tos.size() < Doors.size())
        ReportContentError(*this, "Froms/Tos",
                           "hold fewer entries than Doors; the doors without angles stay shut");
}

void DoorSwitch::OnTriggerBegin(Node& other) {
    // Later touches must not renew the start time, or the doors would swing again from shut.
    if (mSwitchOn || !other.GetComponent<PlayerMove>()) return;
    mSwitchOn = true;
    mStartTime = Time::RealTime();
}

void DoorSwitch::Update() {
    if (!mSwitchOn) return;
    const float e = Time::RealTime() - mStartTime;
    // The shortest list sets the count: three doors with two Froms move two.
    const size_t doors = std::min({Doors.size(), Froms.size(), Tos.size()});
    for (size_t i = 0; i < doors; ++i)
        if (Node* door = Doors[i].Get()) door->SetLocalEulerAngles(Vec3::Lerp(Froms[i], Tos[i], e));
    // After 0.2 seconds the doors are at 0.2 of their swing and the plate at 0.5.
    if (Node* plate = Switch.Get()) plate->SetLocalPosition(Vec3::Lerp(UpSwitchPos, DownSwitchPos, e / 0.4f));
}
