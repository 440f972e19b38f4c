/*
 * Update takes a signed step off the image's alpha each frame, and reaching either end picks the
 * sign again. Start sets the alpha to 1, so the pulse begins by fading out.
 */
#include "anim/BlinOutArea.h"

#include "engine/core/ContentError.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <cmath>

void BlinOutArea::Reflect(Fields& f) {
    f.Add("Img", &BlinOutArea::Img);
    f.Add("Speed", &BlinOutArea::Speed);
}

float BlinOutArea::step() const {
    return std::fabs(Speed) * Time::DeltaTime();
}

void BlinOutArea::Start() {
    mInt = step();
    Image* img = Img.Get();
    if (!img) {
        ReportContentError(*this, "Img", "is not set; nothing blinks");
        return;
    }
    img->Color.a = 1;
}

void BlinOutArea::Update() {
    Image* img = Img.Get();
    if (!img) return;
    if (img->Color.a >= 1) mInt = step();
    // At Speed 1 and a 0.1 s frame mInt becomes -0.1, and subtracting it lifts 0.5 to 0.6.
    if (img->Color.a <= 0.5f) mInt = -step();
    img->Color.a -= mInt;
}
