/*
 * Launches from the hero, picks an aim once and then flies straight. The rotation set on
 * activation is the only steering, because each physics step moves along the object's own right
 * axis. Flights end through SetDeactive, either at once when there is no target or by timer.
 */
#include "spells/behaviours/Projectile.h"
#include <cmath>
#include "enemies/EnemiesInRange.h"
#include "game/Player.h"
#include "spells/SpellRecord.h"
#include "platform/core/SimMath.h"

namespace hexfall {

using platform::Vec2;

void Projectile::OnCreate() {
    SpellBehaviour::OnCreate();
    projectileSprite = object().GetComponent<platform::SpriteRenderer>();
}

void Projectile::OnActivate() {
    SpellBehaviour::OnActivate();
    if (playerRef) object().SetPosition(playerRef->object().position());
    isCollided = false;
    platform::SceneObject* best = nullptr;
    if (!EnemiesInRange::Empty()) best = EnemiesInRange::FindBestTarget();
    // A target is required even for spells that aim at random spots.
    if (!best) {
        SetDeactive();
    } else {
        Vec2 aim;
        if (spell->rng == RNG::No) {
            target = best;
            aim = best->position().xy();
        } else {
            // Two separate draws: x of one random spot, y of another.
            float x = GetRandomLocation().x;
            float y = GetRandomLocation().y;
            aim = {x, y};
        }
        Vec2 dir = (aim - object().position().xy()).Normalized();
        object().SetRotation(platform::SimMath::Atan2(dir.y, dir.x) * platform::kRad2Deg);
        // Turning the sprite to face left would leave it upside down; the flip rights it.
        if (projectileSprite) projectileSprite->flipY = dir.x < 0;
    }
    // Scheduled on every activation; a second return for an object already back does nothing.
    Invoke(&Projectile::SetDeactive, "SetDeactive", 2.0f);
}

void Projectile::OnPhysicsStep() {
    // A speed of 10 with a 0.02 second step moves 0.2 units.
    Vec2 step = object().right() * (spell->abilitySpeed * platform::Time::fixedDeltaTime());
    object().SetPosition(object().position() + platform::Vec3(step));
}

void Projectile::OnDeactivate() {
    object().SetPosition(playerRef && !playerRef->object().destroyed() ? playerRef->object().position() : platform::Vec3{});
}

void Projectile::SetDeactive() {
    ReturnToPool();
    // Cleared so the next flight of this pooled object can spawn copies again; IceLance refuses
    // while it is set.
    isCopy = false;
}

}  // namespace hexfall
