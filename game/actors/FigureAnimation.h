#pragma once
// The clip a figure plays is chosen by the "animation" value of the animator on it or below it.

class SceneObject;

/// Sets the "animation" value of the first animator on `figure` or below it; a figure without one is left.
void SetFigureAnimation(SceneObject& figure, int value);
