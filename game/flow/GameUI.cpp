/*
 * Switches both hint hands on or off together through their owners' active state, passing over a
 * handle that resolves to no node.
 */
#include "game/flow/GameUI.h"

void GameUI::Reflect(Fields& f) {
    UIBase::Reflect(f);
    f.Add("Hand1", &GameUI::Hand1);
    f.Add("Hand2", &GameUI::Hand2);
}

void GameUI::ShowHand() {
    for (const Handle<Node>& hand : {Hand1, Hand2})
        if (Node* node = hand.Get()) node->Owner().SetActive(true);
}

void GameUI::HideHand() {
    for (const Handle<Node>& hand : {Hand1, Hand2})
        if (Node* node = hand.Get()) node->Owner().SetActive(false);
}
