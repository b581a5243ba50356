/*
 * Damages an enemy on contact and heals the hero, without ending the flight.
 */
#include "spells/behaviours/DarkHand.h"
#include "enemies/Enemy.h"
#include "game/Player.h"
#include "spells/SpellRecord.h"

namespace hexfall {

void DarkHand::OnContactBegin(platform::Collider2D& other) {
    Enemy* enemy = EnemyOf(other);
    if (!enemy) return;
    enemy->TakeHit(MakeHit(CalculateDamage()));
    // Calculated afresh, apart from the hit: 200 heals 7.
    float heal = CalculateDamage() * 0.035f;
    if (playerRef) playerRef->PlayerTakeHeal(heal);
}

}  // namespace hexfall
