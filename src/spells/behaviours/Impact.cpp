/*
 * Drops on a random spot, damages an enemy when contact begins, and returns to the pool after its
 * duration. Contacts do not end it early.
 */
#include "spells/behaviours/Impact.h"
#include "enemies/Enemy.h"
#include "game/Player.h"
#include "spells/SpellRecord.h"

namespace hexfall {

void Impact::OnFirstFrame() { SpellBehaviour::OnFirstFrame(); }

void Impact::OnActivate() {
    SpellBehaviour::OnActivate();
    Invoke(&Impact::SetDeactive, "SetDeactive", spell->abilityDuration);
    platform::Vec2 spot = GetRandomLocation();
    object().SetPosition({spot.x, spot.y, 0});
}

void Impact::OnDeactivate() {
    // Parks the object on the hero; the next activation picks a new spot.
    if (playerRef) object().SetPosition(playerRef->object().position());
}

void Impact::OnContactBegin(platform::Collider2D& other) {
    if (Enemy* enemy = EnemyOf(other)) enemy->TakeHit(MakeHit(CalculateDamage()));
}

void Impact::SetDeactive() { ReturnToPool(); }

}  // namespace hexfall
