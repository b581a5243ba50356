/*
 * Turns the spell around the hero's current position on each physics step, and deals damage with a
 * sound when contact with an enemy begins.
 */
#include "spells/behaviours/Orbit.h"
#include "enemies/Enemy.h"
#include "game/Player.h"

namespace hexfall {

void Orbit::OnFirstFrame() {
    SpellBehaviour::OnFirstFrame();
    localScale = object().localScale();
}

void Orbit::OnActivate() {
    SpellBehaviour::OnActivate();
    // Subclasses use this as their time off; FireOrbit waits this long before switching on again.
    cooldown = SelfCooldown();
}

void Orbit::OnPhysicsStep() {
    if (playerRef) object().RotateAround(playerRef->object().position().xy(), orbitRotateSpeed);
}

void Orbit::OnContactBegin(platform::Collider2D& other) {
    Enemy* enemy = EnemyOf(other);
    if (!enemy) return;
    enemy->TakeHit(MakeHit(CalculateDamage()));
    PlaySpellSound();
}

}  // namespace hexfall
