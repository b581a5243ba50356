#include "spells/behaviours/Fireball.h"
#include "enemies/Enemies.h"
#include "platform/core/Random.h"
#include "spells/AbilityPooler.h"

namespace hexfall {

void Fireball::OnActivate() {
    Projectile::OnActivate();
    LevelSizeStep(0.05f);
    if (abilityLevel == kPassiveLevel) Invoke(&Fireball::ActivatePassive, "ActivatePassive", 0.15f);
}

void Fireball::OnContactBegin(platform::Collider2D& other) {
    Enemies* enemy = EnemyOf(other);
    if (!enemy) return;
    enemyScript = enemy;
    enemy->TakeDamage(CalculateDamage(), abilitySO);
    if (!isCollided) PlaySpellSound();
    isCollided = true;
    SetDeactive();
}

void Fireball::ActivatePassive() {
    if (platform::Random::Range(0, 10) < 2 && abilityPoolerRef->HasCopy(abilitySO)) abilityPoolerRef->Take(abilitySO);
}

}  // namespace hexfall
