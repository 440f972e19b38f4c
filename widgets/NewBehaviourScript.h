#pragma once
// Demo of the grid list with a detail row: fills List with twelve copies of Item, each clickable, and opens
// Desc under the row of the clicked item.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

class Node;
class VerticalGridListWithDesc;

class NewBehaviourScript : public Component {
public:
    static constexpr int kItemCount = 12;

    Handle<VerticalGridListWithDesc> List;
    Handle<Node> Item; // the example item, active
    Handle<Node> Desc; // the detail node

    void Start() override;

    static void Reflect(Fields& f);
};
