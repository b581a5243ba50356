#include <gtest/gtest.h>
#include "game/RunStats.h"
#include "support/HeroRig.h"

namespace hexfall {
namespace {
using test::HeroRig;

// The HUD's tally follows the run: kills as they come, gold as the run would pay it now, its
// spread and the gold income included.
TEST(RunStats, HudShowsKillsAndTheGoldEarnedSoFar) {
    struct Case { int goldIncome; float seconds; int low, high; };
    const Case cases[] = {{0, 0, 0, 0}, {0, 95.5f, 84, 106}, {2, 100, 96, 123}};
    for (const auto& c : cases) {
        HeroRig rig([&](SaveManager& s) { s.goldIncomeUpgradeLevel = c.goldIncome; });
        RunStats* stats = RunStats::Registered();
        ASSERT_NE(stats, nullptr);
        ASSERT_NE(stats->killsText, nullptr);
        RunStats::Kill(false);
        RunStats::Kill(true);
        rig.timer().timeDuration = c.seconds;
        rig.engine.Step(test::kFrame);
        EXPECT_EQ(stats->killsText->text, "2");
        EXPECT_EQ(stats->bossesKilled, 1);
        EXPECT_EQ(stats->goldText->text, std::to_string(rig.screen().GoldFor(c.seconds))) << c.seconds;
        EXPECT_GE(std::stoi(stats->goldText->text), c.low);
        EXPECT_LE(std::stoi(stats->goldText->text), c.high);
    }
}

// Hits add up by source; the first level-up keeps the run clock of the first one only; with no
// run stats in the scene the hooks do nothing.
TEST(RunStats, HitsGroupBySourceAndTheFirstLevelUpStays) {
    {
        HeroRig rig;
        RunStats::HeroHit(HitSource::Tier(2), 3);
        RunStats::HeroHit(HitSource::Boss(0), 20);
        RunStats::HeroHit(HitSource::Tier(2), 4);
        RunStats::HeroHit(HitSource::Tier(3), 1);
        auto& hits = RunStats::Registered()->hitsTaken;
        ASSERT_EQ(hits.size(), 3u);
        EXPECT_EQ(RunStats::SourceName(hits[0].source), "tier 2");
        EXPECT_EQ(hits[0].count, 2);
        EXPECT_FLOAT_EQ(float(hits[0].amount), 7);
        EXPECT_EQ(RunStats::SourceName(hits[1].source), "boss 0");
        EXPECT_EQ(RunStats::SourceName(HitSource::Flower()), "flower");

        rig.timer().timeDuration = 9.5f;
        RunStats::LevelUp();
        rig.timer().timeDuration = 30;
        RunStats::LevelUp();
        EXPECT_FLOAT_EQ(RunStats::Registered()->firstLevelUpTime, 9.5f);
        RunStats::Damage(nullptr, nullptr, 0);
        RunStats::Damage(nullptr, nullptr, -4);
        EXPECT_TRUE(RunStats::Registered()->damageBySpell.empty()) << "nothing dealt, nothing listed";
    }
    EXPECT_EQ(RunStats::Registered(), nullptr);
    RunStats::Kill(true);
    RunStats::HeroHit(HitSource::Tier(1), 1);
    RunStats::Damage(nullptr, nullptr, 5);
    RunStats::LevelUp();
}

}  // namespace
}  // namespace hexfall
