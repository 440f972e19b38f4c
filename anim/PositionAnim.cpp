/*
 * Reads the current position, lets animate replace the ticked axes, adds Offset and writes the
 * result back.
 */
#include "anim/PositionAnim.h"

#include "engine/core/UINode.h"

void PositionAnim::Reflect(Fields& f) {
    BaseAnim::Reflect(f);
    f.Add("PosScale", &PositionAnim::PosScale);
    f.Add("UI", &PositionAnim::UI);
    reflectAxes(f);
    f.Add("Offset", &PositionAnim::Offset);
}

void PositionAnim::OnEnable() {
    // Calls Play, not just restartClock as AxisAnim does, because Update needs the playing flag.
    if (PlayOnAwake) Play();
}

void PositionAnim::Update() {
    if (!mIsPlaying) return;
    if (UI) {
        UINode* ui = GetNode().AsUI();
        if (!ui) return;
        const Vec2 at = ui->AnchoredPosition;
        // Unticked axes come back unchanged before Offset is added: with Offset.x 2, x goes 10,
        // 12, 14 over successive frames.
        if (const std::optional<Vec3> next = animate({at.x, at.y, 0}, PosScale, false))
            ui->AnchoredPosition = {next->x + Offset.x, next->y + Offset.y};
        return;
    }
    if (const std::optional<Vec3> next = animate(GetNode().LocalPosition(), PosScale))
        GetNode().SetLocalPosition(*next + Offset);
}
