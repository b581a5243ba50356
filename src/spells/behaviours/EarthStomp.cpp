/*
 * Puts the stomp on the nearest enemy and deals its damage through contacts rather than ticks.
 * Activation does not run the Puddle version, so it reads the spell level itself. That level then
 * decides whether a contact also knocks the enemy back.
 */
#include "spells/behaviours/EarthStomp.h"
#include <algorithm>
#include "enemies/Enemy.h"
#include "enemies/EnemiesInRange.h"
#include "game/Player.h"
#include "spells/SpellManager.h"

namespace hexfall {

using platform::SceneObject;

void EarthStomp::OnActivate() {
    abilityLevel = abilityManagerRef->LevelOf(spell);
    if (EnemiesInRange::Empty()) {
        // Ends the cast early; the code below takes the front of the sorted list and needs at
        // least one entry.
        SetDeactive();
        return;
    }
    std::vector<SceneObject*> ordered = EnemiesInRange::List();
    platform::Vec2 hero = playerRef ? playerRef->object().position().xy() : platform::Vec2{};
    std::stable_sort(ordered.begin(), ordered.end(), [&](SceneObject* a, SceneObject* b) {
        return (a->position().xy() - hero).SqrLength() < (b->position().xy() - hero).SqrLength();
    });
    object().SetPosition(ordered.front()->position());
    SetAbilityUpgraded();
}

void EarthStomp::OnContactBegin(platform::Collider2D& other) {
    Enemy* enemy = EnemyOf(other);
    if (!enemy) return;
    enemy->TakeHit(MakeHit(CalculateDamage()));
    if (abilityLevel != 5 || !enemy->rb) return;
    platform::Vec2 hero = playerRef ? playerRef->object().position().xy() : platform::Vec2{};
    // The push runs from the hero through the stomp's centre, not the enemy's: with the stomp at
    // offset (3, 4), a normal enemy gets (600, 800) and a boss (300, 400).
    platform::Vec2 away = (object().position().xy() - hero).Normalized() * (enemy->isBoss ? 500.0f : 1000.0f);
    enemy->rb->AddForce(away);
}

// Grows with the level like the other ground spells, so upgrades show.
void EarthStomp::SetAbilityUpgraded() { LevelSizeStep(0.05f); }

}  // namespace hexfall
