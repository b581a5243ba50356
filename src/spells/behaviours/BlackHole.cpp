/*
 * Moves the hole to a random spot and runs a pull and a damage tick side by side, until a delayed
 * blast hits whatever the contact list then holds.
 */
#include "spells/behaviours/BlackHole.h"
#include "enemies/Enemy.h"
#include "platform/core/Log.h"

namespace hexfall {

void BlackHole::OnFirstFrame() {
    SpellBehaviour::OnFirstFrame();
    Invoke(&BlackHole::DeactivateSphere, "DeactivateSphere", 2.0f);
    Invoke(&BlackHole::DeactivateSelf, "DeactivateSelf", 6.0f);
}

void BlackHole::OnActivate() {
    Puddle::OnActivate();
    platform::Vec2 spot = GetRandomLocation();
    object().SetPosition({spot.x, spot.y, 0});
    // Uses the same delay as DeactivateSelf, so change both together to keep blast and visuals in
    // step.
    Invoke(&BlackHole::DamageOnExplosion, "DamageOnExplosion", 6.0f);
    auto pull = PullEnemies();
    auto ticks = DamageList();
    pullRoutine = StartRoutine(std::move(pull));
    AOEDamageRoutine = StartRoutine(std::move(ticks));
}

// Damage is rolled anew for each enemy; a roll of 10 hits for 40.
void BlackHole::DamageOnExplosion() {
    for (size_t i = 0; i < enemies.size(); ++i)
        if (auto* enemy = Enemy::Of(*enemies[i])) enemy->TakeHit(MakeHit(4.0f * CalculateDamage()));
    StopAreaRoutines();
}

void BlackHole::DeactivateSphere() {
    if (sphereSystem) sphereSystem->Stop(false);
}

void BlackHole::DeactivateSelf() {
    if (allSystem) allSystem->Stop(true);
}

void BlackHole::OnParticleEffectFinished() { platform::Log::Debug("bitti"); }

}  // namespace hexfall
