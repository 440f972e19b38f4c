#pragma once
// A "LEVEL 3" badge: its label follows the game manager's current level; with OnlyBeforeRun its plate shows
// only while the level's controller waits for the first touch.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

#include <string>

class LevelBadge : public Component {
public:
    Handle<SceneObject> Plate; // shown and hidden; empty: always shown
    Handle<Node> Label;        // a node with a Text
    bool OnlyBeforeRun = false;

    /// Also when it is made, so the frame a window opens in already shows the number.
    void OnEnable() override { refresh(); }
    void Update() override { refresh(); }

    static void Reflect(Fields& f);

private:
    void refresh();

    int mShown = 0; // the level the label shows; 0 before the first
};
