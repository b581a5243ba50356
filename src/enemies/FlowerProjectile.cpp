#include "enemies/FlowerProjectile.h"
#include <cmath>
#include "enemies/FlowerPool.h"
#include "game/Player.h"
#include "platform/core/SimMath.h"

namespace hexfall {

void FlowerProjectile::OnCreate() {
    playerRef = Player::Instance();
    flowerPoolRef = FlowerPool::Instance();
}

void FlowerProjectile::OnActivate() {
    // Not cancelled by a hit: if the seed is back in the pool by then the call does nothing,
    // if it was launched again meanwhile it cuts that flight short.
    Invoke(&FlowerProjectile::SetDeactivate, "SetDeactivate", flowerProDuration);
    if (!playerRef) return;
    platform::Vec2 d = (playerRef->object().position().xy() - object().position().xy()).Normalized();
    float angle = platform::SimMath::Atan2(d.y, d.x) * kRadToDeg;
    object().SetRotation(angle);
}

void FlowerProjectile::OnPhysicsStep() {
    platform::Vec2 step = object().right() * (flowerProSpeed * platform::Time::deltaTime());
    platform::Vec3 p = object().position();
    object().SetPosition({p.x + step.x, p.y + step.y, p.z});
}

void FlowerProjectile::OnContactBegin(platform::Collider2D& other) {
    if (!other.object().CompareTag("RangedCollider")) return;
    if (playerRef) playerRef->PlayerTakeDamage(flowerProDamage, HitSource::Flower());
    SetDeactivate();
}

void FlowerProjectile::SetDeactivate() {
    if (flowerPoolRef) flowerPoolRef->flowerProjectileList.Return(&object());
}

}  // namespace hexfall
