/*
 * Freezes the enemies around the hero as soon as it is activated, then waits for the explosion's
 * finish callback before it schedules the removal of its parent object.
 */
#include "enemies/Revive.h"
#include "enemies/Enemy.h"
#include "game/GameManager.h"
#include "game/Player.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

namespace hexfall {

void Revive::OnActivate() {
    playerRef = Player::Instance();
    if (Explosion) Explosion->stopAction = platform::ParticleStopAction::Callback;
    killAllEnemiesRoutine = StartRoutine(KillAllEnemies());
}

platform::Routine Revive::KillAllEnemies() {
    platform::Log::Debug("killed");
    // Without a hero the circle is centred on the blast itself.
    platform::Vec2 center = playerRef ? playerRef->object().position().xy() : object().position().xy();
    uint32_t mask = GameManager::instance() ? GameManager::instance()->enemyLayer : 0u;
    for (platform::Collider2D* c : platform::Physics2D::OverlapCircleAll(center, kRadius, mask)) {
        auto* enemy = Enemy::Of(c->object());
        if (!enemy) continue;
        // The enemy's own freeze, so it outlives the blast.
        enemy->Freeze(kFreezeSeconds);
    }
    co_await platform::NextFrame{};
}

void Revive::OnParticleEffectFinished() { Invoke(&Revive::Destroy, "Destroy", 1.0f); }

void Revive::Destroy() {
    // The parent goes, not just this object; without a parent nothing is removed.
    if (auto* parent = object().parent()) object().engine().Destroy(parent);
}

}  // namespace hexfall
