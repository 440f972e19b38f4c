#pragma once
// The gallery's level picker: a grid list with one button for each level of the game the program is built
// with, from 1 to the last; tapping one starts the game at that level, as the command line's level option
// does. The kit knows nothing of the game: the count and the start come from the level catalog the game
// registers, and reading the count starts nothing. Nothing is written anywhere.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

class VerticalGridList;

class LevelPicker : public Component {
public:
    Handle<VerticalGridList> List;
    Handle<Node> Cell; // the example button; its first text shows the level number

    /// The number of levels; 0, with an error, when no game registered its levels.
    [[nodiscard]] int LevelCount();
    /// Replaces everything not kept across loads by the game at `level`.
    void Pick(int level);

    void Start() override;

    static void Reflect(Fields& f);
};
