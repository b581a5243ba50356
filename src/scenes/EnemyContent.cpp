#include "scenes/EnemyContent.h"
#include <set>
#include <fmt/format.h>
#include "enemies/Enemy.h"
#include "platform/core/Content.h"
#include "scenes/HeroAndHud.h"

namespace hexfall {

namespace {

constexpr int kTiers = 7;  // the spawner always runs tiers 1 to 7

using platform::Bounds;

// World units: a portrait view is about 10 x 18 of them. The caps keep a typing slip (1e30)
// from reaching the physics, where it would hang the broad phase or trip an assertion.
const Bounds kSpriteSize = Bounds::Above(0, 50);
const Bounds kSeconds = Bounds::Above(0, 3600);
const Bounds kAmount = Bounds::Between(0, 1e6);
constexpr int kMaxPool = 1000;  // objects made up front per tier

// The fields of an enemy; a boss adds its title.
const std::set<std::string>& EnemyKeys() {
    static const std::set<std::string> keys = {
        "name", "tier", "frames", "walk_cycle", "sprite_size", "collider_radius", "mass", "base_speed",
        "attack_interval", "max_health", "damage", "experience", "linear_damping"};
    return keys;
}

EnemyContent::Template ReadTemplate(const platform::ContentTable& t) {
    EnemyContent::Template e;
    e.name = t.String("name");
    e.tier = t.Int("tier");
    e.frames = t.Strings("frames");
    if (e.frames.size() != 2) t.Fail("frames", "needs exactly two walk frames");
    e.frames = t.Assets("frames");
    e.walkCycle = t.Float("walk_cycle", Bounds::Above(0, 60));
    e.spriteSize = t.Vector2("sprite_size", {1, 1}, kSpriteSize);
    e.colliderRadius = t.Float("collider_radius", Bounds::Above(0, 10));
    e.mass = t.Float("mass", Bounds::Above(0, 10000));
    e.enemyBaseSpeed = t.Float("base_speed", Bounds::Above(0, 100));
    // An attack interval of 0 would hit the hero every frame.
    e.enemyAttackSpeed = t.Float("attack_interval", kSeconds);
    e.enemyMaxHealth = t.Float("max_health", Bounds::Above(0, 1e7));
    e.enemyDamage = t.Float("damage", kAmount);
    e.enemyExp = t.Float("experience", kAmount);
    return e;
}

// How the body meets the hero: pushes must fade, and a touch must be an attack.
void ReadContact(const platform::ContentTable& t, EnemyContent::Template& e) {
    e.linearDamping = t.Float("linear_damping");
    // Without damping one push becomes a drift that outruns the chase for good.
    if (!(e.linearDamping > 0) || e.linearDamping > 100) t.Fail("linear_damping", "must be above 0 and at most 100");
    // An attack starts when the body first touches the hero's melee trigger and ends at once if
    // the enemy is out of reach by then; and the body must reach the trigger before the chase stops.
    float contact = kMeleeRadius + e.colliderRadius;
    if (!(contact < Enemy::kAttackReach))
        t.Fail("collider_radius", fmt::format("first touch at {:.2f} (the hero's melee trigger {} + this radius) is not "
                                             "inside the attack reach {}, so the enemy could never hurt the hero; "
                                             "keep it below {:.2f}",
                                             contact, kMeleeRadius, Enemy::kAttackReach, Enemy::kAttackReach - kMeleeRadius));
    if (contact < Enemy::kChaseStopDistance)
        t.Fail("collider_radius", fmt::format("first touch at {:.2f} (the hero's melee trigger {} + this radius) is closer "
                                             "than the chase goes ({}), so the enemy halts before it touches the hero; "
                                             "use at least {:.2f}",
                                             contact, kMeleeRadius, Enemy::kChaseStopDistance,
                                             Enemy::kChaseStopDistance - kMeleeRadius));
}

}  // namespace

EnemyContent EnemyContent::Load(const std::string& relativePath) { return From(platform::ContentFile::Load(relativePath)); }

EnemyContent EnemyContent::Parse(const std::string& text, const std::string& fileName) {
    return From(platform::ContentFile::Parse(text, fileName));
}

EnemyContent EnemyContent::From(const platform::ContentFile& file) {
    EnemyContent c;
    auto root = file.root();

    root.RefuseUnknownKeys({"spawner", "range", "floating_number", "growth", "enemy", "boss"}, "a table of enemies.toml");
    auto spawner = root.Table("spawner");
    spawner.RefuseUnknownKeys({"spawn_interval", "min_distance", "max_distance", "pool_size", "recall_distance"},
                              "a field of the spawner");
    c.spawnRate = spawner.Float("spawn_interval", kSeconds);
    c.minDistance = spawner.Float("min_distance", Bounds::Between(0, 1000));
    c.maxDistance = spawner.Float("max_distance", Bounds::Between(0, 1000));
    if (c.maxDistance < c.minDistance) spawner.Fail("max_distance", "must not be less than min_distance");
    c.poolNumber = spawner.Int("pool_size", 1, kMaxPool);
    c.recallDistance = spawner.Float("recall_distance", c.recallDistance, Bounds::Between(0, 1000));
    if (c.recallDistance > 0 && c.recallDistance <= c.maxDistance)
        spawner.Fail("recall_distance", "must be 0 (off) or beyond max_distance");

    auto range = root.Table("range");
    range.RefuseUnknownKeys({"radius"}, "a field of the range");
    c.rangeRadius = range.Float("radius", Bounds::Above(0, 100));

    auto fct = root.Table("floating_number");
    fct.RefuseUnknownKeys({"destroy_time", "offset", "rise", "font_size"}, "a field of the floating numbers");
    c.fctDestroyTime = fct.Float("destroy_time", Bounds::Above(0, 60));
    c.fctOffSet = fct.Vector3("offset", c.fctOffSet, Bounds::Between(-100, 100));
    c.fctRise = fct.Float("rise", c.fctRise, Bounds::Between(-100, 100));
    c.fctFontSize = fct.Float("font_size", Bounds::Above(0, 1000));

    EnemyContent templates = TemplatesFrom(file);
    c.enemies = std::move(templates.enemies);
    c.bosses = std::move(templates.bosses);
    return c;
}

EnemyContent EnemyContent::TemplatesFrom(const platform::ContentFile& file) {
    EnemyContent c;
    auto root = file.root();
    auto growth = root.Table("growth");
    growth.RefuseUnknownKeys({"per_tier", "damage_per_second", "speed_per_second"}, "a field of the growth");
    Template grown;
    grown.perTier = growth.Float("per_tier", Bounds::Between(0, 100));
    grown.damagePerSecond = growth.Float("damage_per_second", Bounds::Between(0, 100));
    grown.speedPerSecond = growth.Float("speed_per_second", Bounds::Between(0, 100));
    auto grow = [&](Template& t) {
        t.perTier = grown.perTier;
        t.damagePerSecond = grown.damagePerSecond;
        t.speedPerSecond = grown.speedPerSecond;
    };
    auto enemies = root.Tables("enemy");
    if (enemies.size() != kTiers) root.Fail("enemy", fmt::format("needs {} tiers, found {}", kTiers, enemies.size()));
    for (size_t k = 0; k < enemies.size(); ++k) {
        enemies[k].RefuseUnknownKeys(EnemyKeys(), "a field of an enemy");
        c.enemies.push_back(ReadTemplate(enemies[k]));
        ReadContact(enemies[k], c.enemies.back());
        grow(c.enemies.back());
        // Dead enemies find their pool by tier, and the pools are keyed by list position.
        if (c.enemies.back().tier != int(k + 1)) enemies[k].Fail("tier", fmt::format("must be {} (its place in the list)", k + 1));
    }
    auto bosses = root.Tables("boss");
    if (bosses.size() < 3) root.Fail("boss", fmt::format("needs at least 3 bosses, found {}", bosses.size()));
    std::set<std::string> bossKeys = EnemyKeys();
    bossKeys.insert("title");
    for (auto& b : bosses) {
        b.RefuseUnknownKeys(bossKeys, "a field of a boss");
        c.bosses.push_back(ReadTemplate(b));
        ReadContact(b, c.bosses.back());
        grow(c.bosses.back());
        c.bosses.back().bossIndex = int(c.bosses.size() - 1);
        c.bosses.back().title = b.String("title", c.bosses.back().name);
        int tier = c.bosses.back().tier;
        if (tier < 1 || tier > kTiers) b.Fail("tier", fmt::format("must name an enemy pool, 1 to {}", kTiers));
    }
    return c;
}

}  // namespace hexfall
