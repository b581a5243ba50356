#include "spells/behaviours/Projectile.h"
#include <cmath>
#include "enemies/MonstersInRange.h"
#include "game/Player.h"
#include "spells/Ability.h"

namespace hexfall {

using platform::Vec2;

void Projectile::OnCreate() {
    AbilityParent::OnCreate();
    _projectileSprite = object().GetComponent<platform::SpriteRenderer>();
}

void Projectile::OnActivate() {
    AbilityParent::OnActivate();
    if (playerRef) object().SetPosition(playerRef->object().position());
    isCollided = false;
    platform::SceneObject* best = nullptr;
    if (!MonstersInRange::MonsterListInRange.empty()) best = MonstersInRange::FindBestTarget();
    if (!best) {
        SetDeactive();
    } else {
        Vec2 aim;
        if (abilitySO->rng == RNG::No) {
            _target = best;
            aim = best->position().xy();
        } else {
            // Two separate draws: x of one random spot, y of another.
            float x = GetRandomLocation().x;
            float y = GetRandomLocation().y;
            aim = {x, y};
        }
        Vec2 dir = (aim - object().position().xy()).Normalized();
        object().SetRotation(std::atan2(dir.y, dir.x) * platform::kRad2Deg);
        if (_projectileSprite) _projectileSprite->flipY = dir.x < 0;
    }
    // Scheduled on every activation; a second return for an object already back does nothing.
    Invoke(&Projectile::SetDeactive, "SetDeactive", 2.0f);
}

void Projectile::OnPhysicsStep() {
    Vec2 step = object().right() * (abilitySO->abilitySpeed * platform::Time::fixedDeltaTime());
    object().SetPosition(object().position() + platform::Vec3(step));
}

void Projectile::OnDeactivate() {
    object().SetPosition(playerRef && !playerRef->object().destroyed() ? playerRef->object().position() : platform::Vec3{});
}

void Projectile::SetDeactive() {
    ReturnToPool();
    isCopy = false;
}

}  // namespace hexfall
