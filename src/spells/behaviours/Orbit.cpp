#include "spells/behaviours/Orbit.h"
#include "enemies/Enemies.h"
#include "game/Player.h"

namespace hexfall {

void Orbit::OnFirstFrame() {
    AbilityParent::OnFirstFrame();
    localScale = object().localScale();
}

void Orbit::OnActivate() {
    AbilityParent::OnActivate();
    cooldown = SelfCooldown();
}

void Orbit::OnPhysicsStep() {
    if (playerRef) object().RotateAround(playerRef->object().position().xy(), orbitRotateSpeed);
}

void Orbit::OnContactBegin(platform::Collider2D& other) {
    Enemies* enemy = EnemyOf(other);
    if (!enemy) return;
    enemy->TakeHit(MakeHit(CalculateDamage()));
    PlaySpellSound();
}

}  // namespace hexfall
