// content/horde.toml: its factors make the tiers weaker and smaller and leave the bosses alone,
// and a broken value is refused with the horde file's line and key.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "platform/core/Content.h"
#include "platform/core/ContentError.h"
#include "scenes/EnemyContent.h"
#include "scenes/HordeContent.h"

namespace hexfall {
namespace {

// Returns the whole file as text, so a test can break one value in memory and leave the file
// alone. A file that cannot be opened gives an empty string.
std::string Shipped(const char* file) {
    std::ifstream in(platform::ContentPath(file));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Works on its own copy of the text and changes the first match only. It uses EXPECT because an
// ASSERT cannot return a value; when nothing matches, the text comes back unchanged and the
// failure is already recorded.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(HordeContent, ScalesEveryTierAndReplacesTheSpawnerButNotTheBosses) {
    EnemyContent base = EnemyContent::Load();
    HordeContent h = HordeContent::Parse(Shipped("horde.toml"), "horde.toml", base);
    // A copy, so that base keeps the unscaled values that the products below are worked out from.
    EnemyContent horde = base;
    h.ApplyTo(horde);
    // The spawner's values are taken over as they stand, while a tier's are multiplied: with the
    // shipped health factor of 0.6, a tier of 48 would come to 28.8.
    EXPECT_EQ(horde.poolNumber, h.poolNumber);
    EXPECT_FLOAT_EQ(horde.spawnRate, h.spawnRate);
    EXPECT_FLOAT_EQ(horde.maxDistance, h.maxDistance);
    EXPECT_FLOAT_EQ(horde.recallDistance, h.recallDistance);
    // Weaker, smaller and more of them: what the mode is for.
    EXPECT_LT(h.healthFactor, 1.0f);
    EXPECT_LT(h.damageFactor, 1.0f);
    EXPECT_GT(h.poolNumber, base.poolNumber);
    ASSERT_EQ(horde.enemies.size(), base.enemies.size());
    for (size_t k = 0; k < base.enemies.size(); ++k) {
        EXPECT_FLOAT_EQ(horde.enemies[k].enemyMaxHealth, base.enemies[k].enemyMaxHealth * h.healthFactor);
        EXPECT_FLOAT_EQ(horde.enemies[k].enemyDamage, base.enemies[k].enemyDamage * h.damageFactor);
        EXPECT_FLOAT_EQ(horde.enemies[k].enemyExp, base.enemies[k].enemyExp * h.experienceFactor);
        EXPECT_FLOAT_EQ(horde.enemies[k].colliderRadius, base.enemies[k].colliderRadius * h.sizeFactor);
        EXPECT_FLOAT_EQ(horde.enemies[k].spriteSize.x, base.enemies[k].spriteSize.x * h.sizeFactor);
    }
    for (size_t k = 0; k < base.bosses.size(); ++k) {
        // Exact equality, because a boss must not be scaled at all, not even by a factor close to
        // 1.
        EXPECT_EQ(horde.bosses[k].enemyMaxHealth, base.bosses[k].enemyMaxHealth);
        EXPECT_EQ(horde.bosses[k].colliderRadius, base.bosses[k].colliderRadius);
    }
}

TEST(HordeContent, BrokenHordeFilesNameLineAndKey) {
    EnemyContent base = EnemyContent::Load();
    std::string good = Shipped("horde.toml");
    struct Case { std::string from, to, expect; };
    // Each row breaks a single rule. 2001 is one past the limit that the shipped 2000 just meets;
    // a recall distance of 16.0 falls short of the 17.0 maximum. In the size rows the first touch
    // is the scaled collider plus 0.9: 0.35 * 0.2 + 0.9 = 0.970 and 0.56 * 2 + 0.9 = 2.020, so
    // changing a tier's radius changes these numbers.
    const Case cases[] = {
        {"pool_size = 2000", "pool_size = 2001", "horde.toml:10: key 'spawner.pool_size': must be between 1 and 2000, found 2001"},
        {"pool_size = 2000", "pool_sise = 2000", "horde.toml:10: key 'spawner.pool_sise': is not a field of the horde's spawner"},
        {"[camera]", "[camera]\nzoom = 2", "key 'camera.zoom': is not a field of the horde's camera"},
        {"[enemy]", "[enemies]", "key 'enemies': is not a table of horde.toml"},
        {"recall_distance = 17.5", "recall_distance = 16.0", "key 'spawner.recall_distance': must be 0 (off) or beyond max_distance"},
        {"max_distance = 17.0", "max_distance = 10.0", "key 'spawner.max_distance': must not be less than min_distance"},
        {"spawn_interval = 0.01", "spawn_interval = 0", "key 'spawner.spawn_interval': must be greater than 0"},
        {"max_health = 0.6", "max_health = nan", "key 'enemy.max_health': must be a finite number"},
        {"experience = 0.25", "experience = -1", "key 'enemy.experience': must be between 0 and 100"},
        {"orthographic_size = 14.0", "orthographic_size = 0", "key 'camera.orthographic_size': must be greater than 0"},
        // Tier 1 (collider 0.35) shrunk to 0.07 first touches the hero's trigger at 0.97, closer
        // than the chase goes: it would never attack. Tier 7 (0.56) grown 2x would touch at 2.02.
        {"size = 0.45", "size = 0.2", "horde.toml:25: key 'enemy.size': makes Tier1's first touch 0.970"},
        {"size = 0.45", "size = 2.0", "key 'enemy.size': makes Tier7's first touch 2.020"},
    };
    for (const Case& c : cases) {
        try {
            // Parse also needs base, because the size rule depends on the tiers' own colliders.
            HordeContent::Parse(Replace(good, c.from, c.to), "horde.toml", base);
            ADD_FAILURE() << "accepted: " << c.expect;
        } catch (const platform::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.expect), std::string::npos) << what;
            // rfind with position 0 can match only at the very start, so the message has to open
            // with the file's name.
            EXPECT_EQ(what.rfind("horde.toml:", 0), 0u) << what;
        }
    }
}

}  // namespace
}  // namespace hexfall
