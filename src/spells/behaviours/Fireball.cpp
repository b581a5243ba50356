/*
 * Ends its flight on touching an enemy; isCollided keeps further contacts in the same flight from
 * repeating the sound.
 */
#include "spells/behaviours/Fireball.h"
#include "enemies/Enemy.h"

namespace hexfall {

void Fireball::OnActivate() {
    Projectile::OnActivate();
    LevelSizeStep(0.05f);
}

void Fireball::OnContactBegin(platform::Collider2D& other) {
    Enemy* enemy = EnemyOf(other);
    if (!enemy) return;
    enemy->TakeHit(MakeHit(CalculateDamage()));
    if (!isCollided) PlaySpellSound();
    isCollided = true;
    SetDeactive();
}

}  // namespace hexfall
