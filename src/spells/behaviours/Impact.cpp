#include "spells/behaviours/Impact.h"
#include "enemies/Enemies.h"
#include "game/Player.h"
#include "spells/Ability.h"

namespace hexfall {

void Impact::OnFirstFrame() { AbilityParent::OnFirstFrame(); }

void Impact::OnActivate() {
    AbilityParent::OnActivate();
    Invoke(&Impact::SetDeactive, "SetDeactive", abilitySO->abilityDuration);
    platform::Vec2 spot = GetRandomLocation();
    object().SetPosition({spot.x, spot.y, 0});
}

void Impact::OnDeactivate() {
    if (playerRef) object().SetPosition(playerRef->object().position());
}

void Impact::OnContactBegin(platform::Collider2D& other) {
    if (Enemies* enemy = EnemyOf(other)) enemy->TakeHit(MakeHit(CalculateDamage()));
}

void Impact::SetDeactive() { ReturnToPool(); }

}  // namespace hexfall
