/*
 * Start puts the saw at one end, and Update steps it along x, turning it round when it reaches or
 * passes the other.
 */
#include "game/actors/MoveSaw.h"

#include "engine/core/Time.h"

void MoveSaw::Reflect(Fields& f) {
    f.Add("LeftStart", &MoveSaw::LeftStart);
    f.Add("LeftX", &MoveSaw::LeftX);
    f.Add("RightX", &MoveSaw::RightX);
    f.Add("MoveSpeed", &MoveSaw::MoveSpeed);
}

void MoveSaw::Start() {
    Vec3 p = GetNode().Position();
    p.x = LeftStart ? LeftX : RightX;
    // A saw placed at the left end must head right.
    mToLeft = !LeftStart;
    GetNode().SetPosition(p);
}

void MoveSaw::Update() {
    Vec3 p = GetNode().Position();
    const float s = Time::DeltaTime() * MoveSpeed;
    // Not clamped: the saw may pass an end by one step before it turns.
    if (mToLeft) {
        p.x -= s;
        // With LeftX 0, a step of 0.03 from 0.01 lands on -0.02 and the next goes right.
        if (LeftX >= p.x) mToLeft = false;
    } else {
        p.x += s;
        if (RightX <= p.x) mToLeft = true;
    }
    GetNode().SetPosition(p);
}
