/*
 * Reads the horde's spawner numbers, camera size and enemy factors, then lays them over an already
 * loaded EnemyContent. Load and Parse both end in From, which checks each range and then the rules
 * that tie values together. From only reads the enemies; ApplyTo is the step that changes them, so
 * From has to see them at their unscaled size.
 */
#include "scenes/HordeContent.h"
#include <fmt/format.h>
#include "enemies/Enemy.h"
#include "platform/core/Content.h"
#include "scenes/EnemyContent.h"
#include "scenes/HeroAndHud.h"

namespace hexfall {

namespace {

using platform::Bounds;

constexpr int kMaxPool = 2000;  // objects made up front per tier: the horde keeps thousands alive
// Zero is excluded, so a factor can't leave an enemy without health.
const Bounds kFactor = Bounds::Above(0, 100);

// A smaller body must still touch the hero's melee trigger inside the attack reach, and before
// the chase stops: the rule enemies.toml's records pass at their own size.
void CheckBodies(const platform::ContentTable& t, float size, const EnemyContent& enemies) {
    for (const EnemyContent::Template& e : enemies.enemies) {
        // The radius scales but the hero's trigger does not: a collider of 0.5 at size 3 touches
        // at 0.9 + 1.5 = 2.4, which is past a reach of 2.0 and refused.
        float contact = kMeleeRadius + e.colliderRadius * size;
        // Writing the upper test as a negation makes it refuse a NaN too, since every comparison
        // with NaN is false.
        if (contact < Enemy::kChaseStopDistance || !(contact < Enemy::kAttackReach))
            t.Fail("size", fmt::format("makes {}'s first touch {:.3f} (the hero's melee trigger {} + its collider_radius {} x {}), "
                                       "which must be at least {} and below {}",
                                       e.name, contact, kMeleeRadius, e.colliderRadius, size, Enemy::kChaseStopDistance,
                                       Enemy::kAttackReach));
    }
}

}  // namespace

HordeContent HordeContent::Load(const EnemyContent& enemies, const std::string& relativePath) {
    return From(platform::ContentFile::Load(relativePath), enemies);
}

HordeContent HordeContent::Parse(const std::string& text, const std::string& fileName, const EnemyContent& enemies) {
    return From(platform::ContentFile::Parse(text, fileName), enemies);
}

HordeContent HordeContent::From(const platform::ContentFile& file, const EnemyContent& enemies) {
    HordeContent h;
    auto root = file.root();
    root.RefuseUnknownKeys({"spawner", "camera", "enemy"}, "a table of horde.toml");

    auto spawner = root.Table("spawner");
    spawner.RefuseUnknownKeys({"spawn_interval", "pool_size", "min_distance", "max_distance", "recall_distance"},
                              "a field of the horde's spawner");
    h.spawnRate = spawner.Float("spawn_interval", Bounds::Above(0, 3600));
    h.poolNumber = spawner.Int("pool_size", 1, kMaxPool);
    h.minDistance = spawner.Float("min_distance", Bounds::Between(0, 1000));
    h.maxDistance = spawner.Float("max_distance", Bounds::Between(0, 1000));
    // Equal distances pass.
    if (h.maxDistance < h.minDistance) spawner.Fail("max_distance", "must not be less than min_distance");
    h.recallDistance = spawner.Float("recall_distance", Bounds::Between(0, 1000));
    // With max_distance 14, a recall of 14 is refused and 14.5 passes.
    if (h.recallDistance > 0 && h.recallDistance <= h.maxDistance)
        spawner.Fail("recall_distance", "must be 0 (off) or beyond max_distance");

    auto camera = root.Table("camera");
    camera.RefuseUnknownKeys({"orthographic_size"}, "a field of the horde's camera");
    h.orthographicSize = camera.Float("orthographic_size", Bounds::Above(0, 1000));

    auto enemy = root.Table("enemy");
    enemy.RefuseUnknownKeys({"max_health", "damage", "experience", "size"}, "a factor of the horde's enemies");
    h.healthFactor = enemy.Float("max_health", kFactor);
    // Unlike health and size, damage and experience may be zero.
    h.damageFactor = enemy.Float("damage", Bounds::Between(0, 100));
    h.experienceFactor = enemy.Float("experience", Bounds::Between(0, 100));
    h.sizeFactor = enemy.Float("size", Bounds::Above(0, 10));
    CheckBodies(enemy, h.sizeFactor, enemies);
    return h;
}

// The spawner's values are replaced, but the factors multiply in place, so call this once per
// loaded EnemyContent: a size factor of 0.5 applied twice leaves a quarter.
void HordeContent::ApplyTo(EnemyContent& c) const {
    c.spawnRate = spawnRate;
    c.poolNumber = poolNumber;
    c.minDistance = minDistance;
    c.maxDistance = maxDistance;
    c.recallDistance = recallDistance;
    for (EnemyContent::Template& e : c.enemies) {
        e.enemyMaxHealth *= healthFactor;
        e.enemyDamage *= damageFactor;
        e.enemyExp *= experienceFactor;
        e.spriteSize = {e.spriteSize.x * sizeFactor, e.spriteSize.y * sizeFactor};
        e.colliderRadius *= sizeFactor;
    }
}

}  // namespace hexfall
