/*
 * Looks the animator up on each call, so callers hold no reference to it.
 */
#include "game/actors/FigureAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

void SetFigureAnimation(SceneObject& figure, int value) {
    if (Animator* animator = figure.GetComponentInChildren<Animator>())
        animator->SetInteger("animation", value);
}
