#include "scenes/EnemyContent.h"
#include <fmt/format.h>
#include "enemies/Enemies.h"
#include "platform/core/Content.h"
#include "scenes/HeroAndHud.h"

namespace hexfall {

namespace {

constexpr int kTiers = 7;  // the spawner always runs tiers 1 to 7

float Positive(const platform::ContentTable& t, const std::string& key) {
    float v = t.Float(key);
    if (!(v > 0)) t.Fail(key, "must be greater than 0");
    return v;
}

EnemyContent::Template ReadTemplate(const platform::ContentTable& t) {
    EnemyContent::Template e;
    e.name = t.String("name");
    e.tier = t.Int("tier");
    e.frames = t.Strings("frames");
    if (e.frames.size() != 2) t.Fail("frames", "needs exactly two walk frames");
    e.walkCycle = Positive(t, "walkCycle");
    e.spriteSize = t.Vector2("spriteSize", {1, 1});
    if (!(e.spriteSize.x > 0 && e.spriteSize.y > 0)) t.Fail("spriteSize", "must be greater than 0");
    e.colliderRadius = Positive(t, "colliderRadius");
    e.mass = Positive(t, "mass");
    e.enemyBaseSpeed = Positive(t, "enemyBaseSpeed");
    // An attack interval of 0 would hit the hero every frame.
    e._enemyAttackSpeed = Positive(t, "_enemyAttackSpeed");
    e._enemyMaxHealth = Positive(t, "_enemyMaxHealth");
    e._enemyDamage = t.Float("_enemyDamage");
    if (e._enemyDamage < 0) t.Fail("_enemyDamage", "must be 0 or more");
    e._enemyExp = t.Float("_enemyExp");
    if (e._enemyExp < 0) t.Fail("_enemyExp", "must be 0 or more");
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
    c._spawnRate = Positive(spawner, "_spawnRate");
    c._minDistance = spawner.Float("_minDistance");
    c._maxDistance = spawner.Float("_maxDistance");
    if (c._minDistance < 0) spawner.Fail("_minDistance", "must be 0 or more");
    if (c._maxDistance < c._minDistance) spawner.Fail("_maxDistance", "must not be less than _minDistance");
    c._poolNumber = spawner.Int("_poolNumber");
    if (c._poolNumber < 1) spawner.Fail("_poolNumber", "must be at least 1");

    auto range = root.Table("range");
    c.rangeRadius = Positive(range, "radius");

    auto fct = root.Table("floatingText");
    c.fctDestroyTime = Positive(fct, "destroyTime");
    c.fctOffSet = fct.Vector3("offSet", c.fctOffSet);
    c.fctRise = fct.Float("rise", c.fctRise);
    c.fctFontSize = Positive(fct, "fontSize");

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
