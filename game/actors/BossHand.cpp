/*
 * Reads the strike from the boss in Root and writes the result back to it.
 */
#include "game/actors/BossHand.h"

#include "game/actors/BaseBoss.h"
#include "game/actors/PlayerMove.h"

void BossHand::Reflect(Fields& f) {
    f.Add("Root", &BossHand::Root);
}

void BossHand::OnTriggerBegin(Node& other) {
    BaseBoss* boss = Root.Get();
    if (!boss || !boss->IsAttacking) return;
    PlayerMove* figure = other.GetComponent<PlayerMove>();
    if (!figure) return;
    if (&figure->GetNode() != boss->CurAttackTarget.Get()) return; // only the strike's target is harmed
    // Cleared before the kill, so further touches in the same strike do nothing.
    boss->IsAttacking = false;
    figure->Dead();
}
