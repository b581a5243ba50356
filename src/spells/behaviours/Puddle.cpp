/*
 * Keeps a list of the tagged enemies touching the area and works on that list from looping
 * routines. Contacts add and remove entries, while the damage and pull loops walk the list and
 * then wait, so an enemy is affected only between its begin and end contact. Activation arms the
 * timed return to the pool and sets the tick wait the damage loop uses.
 */
#include "spells/behaviours/Puddle.h"
#include <algorithm>
#include "enemies/Enemy.h"
#include "spells/SpellRecord.h"

namespace hexfall {

using platform::SceneObject;

void Puddle::OnActivate() {
    SpellBehaviour::OnActivate();
    Invoke(&Puddle::SetDeactive, "SetDeactive", spell->abilityDuration);
    damageTick = platform::WaitSeconds{spell->abilityTickRate};
    platform::Vec2 spot = GetRandomLocation();
    object().SetPosition({spot.x, spot.y, 0});
}

void Puddle::OnContactBegin(platform::Collider2D& other) {
    if (other.object().CompareTag("Enemy")) enemies.push_back(&other.object());
}

void Puddle::OnContactEnd(platform::Collider2D& other) {
    if (!other.object().CompareTag("Enemy")) return;
    auto it = std::find(enemies.begin(), enemies.end(), &other.object());
    // Drops a single entry, matching the one that each begin contact adds; an end for an unlisted
    // object changes nothing.
    if (it != enemies.end()) enemies.erase(it);
}

void Puddle::SetDeactive() { ReturnToPool(); }

platform::Routine Puddle::DamageList() {
    while (true) {
        // The list may change while hits kill enemies: re-read its length at every step.
        for (size_t i = 0; i < enemies.size(); ++i) {
            SceneObject* e = enemies[i];
            if (!e->activeInHierarchy()) continue;
            // Each enemy gets its own roll, and the quarter is taken after the roll was truncated,
            // so a roll of 13 hits for 3.25.
            if (auto* enemy = Enemy::Of(*e)) enemy->TakeHit(MakeHit(0.25f * CalculateDamage()));
        }
        co_await damageTick;
    }
}

platform::Routine Puddle::PullEnemies() {
    // Shorter than a frame: the pull acts once per frame.
    const platform::WaitSeconds kPullWait{0.01f};
    while (true) {
        for (size_t i = 0; i < enemies.size(); ++i) {
            auto* e = Enemy::Of(*enemies[i]);
            if (!e || !e->isActiveAndEnabled() || e->isBoss) continue;
            // Normalizing first makes the pull equally strong at any distance.
            platform::Vec3 toward = (object().position() - e->object().position()).Normalized() * 100.0f;
            if (e->rb) e->rb->AddForceAtPosition(toward.xy(), object().position().xy());
            e->BlockAttacks(e->enemyAttackSpeed);
        }
        co_await kPullWait;
    }
}

void Puddle::StartPendingDamage() {
    if (pendingDamage_.valid()) AOEDamageRoutine = StartRoutine(std::move(pendingDamage_));
}

void Puddle::StartPendingPull() {
    if (pendingPull_.valid()) pullRoutine = StartRoutine(std::move(pendingPull_));
}

void Puddle::StopAreaRoutines() {
    StopRoutine(AOEDamageRoutine);
    StopRoutine(pullRoutine);
}

}  // namespace hexfall
