#pragma once
// Pulses an image: its alpha goes from 1 down to 0.5 and back at Speed per second of frame time. The step
// is taken from the frame time when an end is reached and kept until the other end, so the alpha may pass
// an end by one step.
//
// Degenerate values: Speed 0 keeps the image opaque; a negative Speed pulses as its size would (a negative
// one would push the alpha away from both ends for ever).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

class Image;

class BlinOutArea : public Component {
public:
    Handle<Image> Img; // the image that pulses
    float Speed = 0;   // alpha change per second

    void Start() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    [[nodiscard]] float step() const;

    float mInt = 0; // alpha taken off each frame: positive fading out, negative fading in
};
