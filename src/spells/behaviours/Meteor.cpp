/*
 * Picks a landing place on activation but deals no damage until Impact runs. Impact swaps the rock
 * for the burst, hits the contact list once, then starts the prepared tick loop. Deactivation
 * undoes the swap so the object can be reused.
 */
#include "spells/behaviours/Meteor.h"
#include "enemies/Enemy.h"
#include "enemies/EnemiesInRange.h"
#include "platform/core/Random.h"
#include "spells/SpellRecord.h"
#include "spells/SpellPool.h"

namespace hexfall {

using platform::SceneObject;

void Meteor::OnActivate() {
    Puddle::OnActivate();
    auto& inRange = EnemiesInRange::List();
    if (inRange.empty()) {
        platform::Vec2 spot = GetRandomLocation();
        object().SetPosition({spot.x, spot.y, 0});
    } else {
        std::vector<SceneObject*> copy = inRange;
        int pick = platform::Random::Range(0, int(copy.size()));
        object().SetPosition(copy[size_t(pick)]->position());
    }
    SetAbilityUpgraded();
    if (object().childCount() > 0) object().GetChild(0)->SetLocalPosition({10, 16, 0});
    // Only prepared here; starting it now would tick while the rock is still falling.
    pendingDamage_ = DamageList();
    if (abilityLevel > 4) Invoke(&Meteor::ActivatePassive, "ActivatePassive", 0.15f);
}

void Meteor::Impact() {
    if (object().childCount() > 1) {
        object().GetChild(0)->SetActive(false);
        object().GetChild(1)->SetActive(true);
    }
    DamageOnImpact();
    StartPendingDamage();
}

void Meteor::DamageOnImpact() {
    for (size_t i = 0; i < enemies.size(); ++i) {
        SceneObject* e = enemies[i];
        if (e->destroyed()) continue;
        if (auto* enemy = Enemy::Of(*e)) enemy->TakeHit(MakeHit(CalculateDamage()));
    }
}

void Meteor::OnDeactivate() {
    if (object().childCount() > 1) {
        object().GetChild(0)->SetActive(true);
        object().GetChild(1)->SetActive(false);
    }
    StopRoutine(AOEDamageRoutine);
    // Drops a loop that was prepared but never started, as when the spell ends before landing.
    pendingDamage_ = platform::Routine{};
}

void Meteor::ActivatePassive() {
    // Draws 0 to 9, so 0 and 1 give a 20% chance. The copy runs its own OnActivate, which picks
    // its place and, at this level, schedules another roll.
    if (platform::Random::Range(0, 10) < 2 && abilityPoolerRef->HasCopy(spell)) abilityPoolerRef->Take(spell);
}

void Meteor::SetAbilityUpgraded() {
    LevelSizeStep(0.05f);
    LevelCooldownStep();
}



}  // namespace hexfall
