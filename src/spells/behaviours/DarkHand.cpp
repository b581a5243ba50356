#include "spells/behaviours/DarkHand.h"
#include "enemies/Enemies.h"
#include "game/Player.h"
#include "spells/Ability.h"

namespace hexfall {

void DarkHand::OnContactBegin(platform::Collider2D& other) {
    Enemies* enemy = EnemyOf(other);
    if (!enemy) return;
    enemy->TakeHit(MakeHit(CalculateDamage()));
    float heal = CalculateDamage() * 0.035f;
    if (playerRef) playerRef->PlayerTakeHeal(heal);
}

}  // namespace hexfall
