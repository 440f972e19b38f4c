#pragma once
// The in-game window: two hint hands shown at the start of every level until the first touch.

#include "engine/core/Fields.h"
#include "framework/UIBase.h"

class GameUI : public UIBase {
public:
    Handle<Node> Hand1;
    Handle<Node> Hand2;

    void ShowHand();
    void HideHand();

    static void Reflect(Fields& f);
};
