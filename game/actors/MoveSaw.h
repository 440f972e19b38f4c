#pragma once
// A saw sliding back and forth along world x between LeftX and RightX, on frame time.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class MoveSaw : public Component {
public:
    bool LeftStart = false; // starts at the left end
    float LeftX = 0;
    float RightX = 0;
    float MoveSpeed = 2.0f; // units per second

    [[nodiscard]] bool MovingLeft() const noexcept { return mToLeft; }

    void Start() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    bool mToLeft = false;
};
