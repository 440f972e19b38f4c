/*
 * Writes the curve's value, unscaled, into the ticked channels of the node's graphic, timed by the
 * clock in BaseAnim. Update does not consult the playing flag, so Stop leaves the tween running.
 */
#include "anim/ColorAnim.h"

#include "engine/ui/Graphic.h"

void ColorAnim::Reflect(Fields& f) {
    BaseAnim::Reflect(f);
    f.Add("DelayTime", &ColorAnim::DelayTime);
    f.Add("DoR", &ColorAnim::DoR);
    f.Add("DoG", &ColorAnim::DoG);
    f.Add("DoB", &ColorAnim::DoB);
    f.Add("DoA", &ColorAnim::DoA);
}

void ColorAnim::OnEnable() {
    if (PlayOnAwake) restartClock();
}

void ColorAnim::Update() {
    const std::optional<float> v = sample(DelayTime);
    if (!v) return;
    Graphic* graphic = GetNode().GetComponent<Graphic>();
    if (!graphic) return;
    const Rgba c = graphic->Color;
    graphic->Color = {DoR ? *v : c.r, DoG ? *v : c.g, DoB ? *v : c.b, DoA ? *v : c.a};
}
