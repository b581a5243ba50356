#include "scenes/EnemyContent.h"
#include <fmt/format.h>
#include "enemies/Enemies.h"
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

EnemyContent::Template ReadTemplate(const platform::ContentTable& t) {
    EnemyContent::Template e;
    e.name = t.String("name");
    e.tier = t.Int("tier");
    e.frames = t.Strings("frames");
    if (e.frames.size() != 2) t.Fail("frames", "needs exactly two walk frames");
    e.frames = t.Assets("frames");
    e.walkCycle = t.Float("walkCycle", Bounds::Above(0, 60));
    e.spriteSize = t.Vector2("spriteSize", {1, 1}, kSpriteSize);
    e.colliderRadius = t.Float("colliderRadius", Bounds::Above(0, 10));
    e.mass = t.Float("mass", Bounds::Above(0, 10000));
    e.enemyBaseSpeed = t.Float("enemyBaseSpeed", Bounds::Above(0, 100));
    // An attack interval of 0 would hit the hero every frame.
    e._enemyAttackSpeed = t.Float("_enemyAttackSpeed", kSeconds);
    e._enemyMaxHealth = t.Float("_enemyMaxHealth", Bounds::Above(0, 1e7));
    e._enemyDamage = t.Float("_enemyDamage", kAmount);
    e._enemyExp = t.Float("_enemyExp", kAmount);
    return e;
}

// How the body meets the hero: pushes must fade, and a touch must be an attack.
void ReadContact(const platform::ContentTable& t, EnemyContent::Template& e) {
    e.linearDamping = t.Float("linearDamping");
    // Without damping one push becomes a drift that outruns the chase for good.
    if (!(e.linearDamping > 0) || e.linearDamping > 100) t.Fail("linearDamping", "must be above 0 and at most 100");
    // An attack starts when the body first touches the hero's melee trigger and ends at once if
    // the enemy is out of reach by then; and the body must reach the trigger before the chase stops.
    float contact = kMeleeRadius + e.colliderRadius;
    if (!(contact < Enemies::kAttackReach))
        t.Fail("colliderRadius", fmt::format("first touch at {:.2f} (the hero's melee trigger {} + this radius) is not "
                                             "inside the attack reach {}, so the enemy could never hurt the hero; "
                                             "keep it below {:.2f}",
                                             contact, kMeleeRadius, Enemies::kAttackReach, Enemies::kAttackReach - kMeleeRadius));
    if (contact < Enemies::kChaseStopDistance)
        t.Fail("colliderRadius", fmt::format("first touch at {:.2f} (the hero's melee trigger {} + this radius) is closer "
                                             "than the chase goes ({}), so the enemy halts before it touches the hero; "
                                             "use at least {:.2f}",
                                             contact, kMeleeRadius, Enemies::kChaseStopDistance,
                                             Enemies::kChaseStopDistance - kMeleeRadius));
}

}  // namespace

EnemyContent EnemyContent::Load(const std::string& relativePath) { return From(platform::ContentFile::Load(relativePath)); }

EnemyContent EnemyContent::Parse(const std::string& text, const std::string& fileName) {
    return From(platform::ContentFile::Parse(text, fileName));
}

EnemyContent EnemyContent::From(const platform::ContentFile& file) {
    EnemyContent c;
    auto root = file.root();

    auto spawner = root.Table("spawner");
    c._spawnRate = spawner.Float("_spawnRate", kSeconds);
    c._minDistance = spawner.Float("_minDistance", Bounds::Between(0, 1000));
    c._maxDistance = spawner.Float("_maxDistance", Bounds::Between(0, 1000));
    if (c._maxDistance < c._minDistance) spawner.Fail("_maxDistance", "must not be less than _minDistance");
    c._poolNumber = spawner.Int("_poolNumber", 1, kMaxPool);

    auto range = root.Table("range");
    c.rangeRadius = range.Float("radius", Bounds::Above(0, 100));

    auto fct = root.Table("floatingText");
    c.fctDestroyTime = fct.Float("destroyTime", Bounds::Above(0, 60));
    c.fctOffSet = fct.Vector3("offSet", c.fctOffSet, Bounds::Between(-100, 100));
    c.fctRise = fct.Float("rise", c.fctRise, Bounds::Between(-100, 100));
    c.fctFontSize = fct.Float("fontSize", Bounds::Above(0, 1000));

    EnemyContent templates = TemplatesFrom(file);
    c.enemies = std::move(templates.enemies);
    c.bosses = std::move(templates.bosses);
    return c;
}

EnemyContent EnemyContent::TemplatesFrom(const platform::ContentFile& file) {
    EnemyContent c;
    auto root = file.root();
    auto enemies = root.Tables("enemy");
    if (enemies.size() != kTiers) root.Fail("enemy", fmt::format("needs {} tiers, found {}", kTiers, enemies.size()));
    for (size_t k = 0; k < enemies.size(); ++k) {
        c.enemies.push_back(ReadTemplate(enemies[k]));
        ReadContact(enemies[k], c.enemies.back());
        // Dead enemies find their pool by tier, and the pools are keyed by list position.
        if (c.enemies.back().tier != int(k + 1)) enemies[k].Fail("tier", fmt::format("must be {} (its place in the list)", k + 1));
    }
    auto bosses = root.Tables("boss");
    if (bosses.size() < 3) root.Fail("boss", fmt::format("needs at least 3 bosses, found {}", bosses.size()));
    for (auto& b : bosses) {
        c.bosses.push_back(ReadTemplate(b));
        ReadContact(b, c.bosses.back());
        c.bosses.back().bossIndex = int(c.bosses.size() - 1);
        int tier = c.bosses.back().tier;
        if (tier < 1 || tier > kTiers) b.Fail("tier", fmt::format("must name an enemy pool, 1 to {}", kTiers));
    }
    return c;
}

}  // namespace hexfall
