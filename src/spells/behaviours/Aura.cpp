/*
 * Keeps a list of the enemies in contact, which the damage loop and the outward push both read.
 * Activation prepares a new damage loop without starting it. Ticks begin when a derived spell
 * calls StartPendingDamage, so a spell with its own way of dealing damage can leave it out.
 */
#include "spells/behaviours/Aura.h"
#include <algorithm>
#include "enemies/Enemy.h"
#include "game/Player.h"
#include "spells/SpellRecord.h"

namespace hexfall {

void Aura::OnActivate() {
    SpellBehaviour::OnActivate();
    damageTick = platform::WaitSeconds{spell->abilityTickRate};
    pendingDamage_ = DamageList();
    cooldown = SelfCooldown();
}

void Aura::OnContactBegin(platform::Collider2D& other) {
    if (other.object().CompareTag("Enemy")) enemies.push_back(&other.object());
}

void Aura::OnContactEnd(platform::Collider2D& other) {
    if (!other.object().CompareTag("Enemy")) return;
    auto it = std::find(enemies.begin(), enemies.end(), &other.object());
    // Removes one entry per contact end, so an enemy listed twice stays until its second contact
    // ends.
    if (it != enemies.end()) enemies.erase(it);
}

platform::Routine Aura::DamageList() {
    while (true) {
        // The index is checked against the current size on each pass, so the loop survives a list
        // that changes during TakeHit.
        for (size_t i = 0; i < enemies.size(); ++i) {
            platform::SceneObject* e = enemies[i];
            if (!e->activeInHierarchy()) continue;
            if (auto* enemy = Enemy::Of(*e)) enemy->TakeHit(MakeHit(CalculateDamage()));
        }
        co_await damageTick;
    }
}

void Aura::PushEnemies() {
    platform::Vec2 hero = playerRef ? playerRef->object().position().xy() : object().position().xy();
    for (size_t i = 0; i < enemies.size(); ++i) {
        platform::SceneObject* e = enemies[i];
        if (!e->activeInHierarchy()) continue;
        auto* enemy = Enemy::Of(*e);
        if (!enemy || !enemy->rb) continue;
        // Distance does not weaken the push: an enemy 3 right of and 4 above the hero gets a force
        // of (600, 800).
        platform::Vec2 away = (e->position().xy() - hero).Normalized() * 1000.0f;
        enemy->rb->AddForce(away);
    }
}

void Aura::StartPendingDamage() {
    if (pendingDamage_.valid()) damageRoutine = StartRoutine(std::move(pendingDamage_));
}

}  // namespace hexfall
