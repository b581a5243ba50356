/*
 * Drops the bomb on a random spot and holds its damage back until StartDamageOnImpact runs, which
 * hits the enemies in the contact list once.
 */
#include "spells/behaviours/IceBomb.h"
#include "enemies/Enemy.h"
#include "spells/SpellManager.h"

namespace hexfall {

void IceBomb::OnActivate() {
    abilityLevel = abilityManagerRef->LevelOf(spell);
    platform::Vec2 spot = GetRandomLocation();
    object().SetPosition({spot.x, spot.y, 0});
    SetAbilityUpgraded();
}

void IceBomb::StartDamageOnImpact() { StartRoutine(DamageOnImpact()); }

platform::Routine IceBomb::DamageOnImpact() {
    for (size_t i = 0; i < enemies.size(); ++i) {
        platform::SceneObject* e = enemies[i];
        if (e->destroyed()) continue;
        auto* enemy = Enemy::Of(*e);
        if (!enemy || !enemy->isActiveAndEnabled()) continue;
        // Each enemy gets its own roll, so a roll of 10 lands as 20.
        Hit hit = MakeHit(2.0f * CalculateDamage());
        if (abilityLevel == 5) hit.freezeSeconds = 2.0f;
        enemy->TakeHit(hit);
    }
    // The body never waits; this statement is what makes it a coroutine that StartRoutine can
    // take.
    co_return;
}

void IceBomb::SetAbilityUpgraded() {
    LevelSizeStep(0.05f);
    LevelCooldownStep();
}

}  // namespace hexfall
