#pragma once
// The gallery's level picker: a grid list with one button for each level of the game scene, from 1 to the
// last level its manager knows; tapping one starts the game scene at that level, as the command line's level
// option does. The kit knows nothing of the game: the scene, the manager's component type and its two level
// fields are named here and looked up by name, and the count is read from the game scene itself when the
// page first opens. Nothing is written anywhere.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

#include <string>

class VerticalGridList;

class LevelPicker : public Component {
public:
    Handle<VerticalGridList> List;
    Handle<Node> Cell; // the example button; its first text shows the level number
    std::string GameScene = "Scenes/Game";
    std::string Manager = "GameManager"; // a component on the game scene's root object
    std::string CountField = "MaxLevel"; // an int field of the manager: the last level
    std::string LevelField = "CurLevel"; // an int field of the manager: the level it loads first

    /// The last level of the game scene's manager; 0, with an error, when the scene or field is missing.
    [[nodiscard]] int LevelCount();
    /// Replaces everything not kept across loads by the game scene, its manager set to start at `level`.
    void Pick(int level);

    void Start() override;

    static void Reflect(Fields& f);
};
