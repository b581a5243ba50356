#include <gtest/gtest.h>
#include <vector>
#include "support/HeroRig.h"

namespace hexfall {
namespace {
using test::HeroRig;

TEST(GameOverScreen, RewardIsTheSurvivalTimeVariedByTwelvePercentTimesGoldIncome) {
    struct Case { int level; float lo, hi; };
    const Case cases[] = {{0, 264, 336}, {5, 330, 420}};
    for (const auto& c : cases) {
        HeroRig rig([&](SaveManager& s) { s.goldIncomeUpgradeLevel = c.level; });
        auto& screen = rig.screen();
        rig.timer().timeDuration = 300;
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 4000; ++i) {
            float r = screen.CalculateReward();
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        EXPECT_GE(lo, c.lo - 1e-3f);
        EXPECT_LE(hi, c.hi + 1e-3f);
        EXPECT_LT(lo, c.lo + 2) << "the whole range is drawn";
        EXPECT_GT(hi, c.hi - 2);

        // Paid as a whole number and added to the gold.
        rig.save().totalGold = 50;
        screen.ShowGameOverUI();
        int paid = std::stoi(screen.rewardText->text);
        EXPECT_EQ(paid, int(screen.resultGold));
        EXPECT_GE(paid, int(c.lo));
        EXPECT_LE(paid, int(c.hi));
        EXPECT_EQ(rig.save().totalGold, 50 + paid);

    }
    // Gold near the top sticks there instead of wrapping round to a loss (a run pays once, so a fresh one).
    HeroRig rig;
    rig.timer().timeDuration = 300;
    rig.save().totalGold = INT32_MAX - 10;
    rig.screen().ShowGameOverUI();
    EXPECT_EQ(rig.save().totalGold, INT32_MAX);
}

TEST(GameOverScreen, ShowsTheBestTimeFromBeforeTheRunThenRecordsIt) {
    {
        HeroRig rig;
        rig.timer().timeDuration = 95.5f;
        rig.timer().DisplayTime(95.5f);
        rig.screen().ShowGameOverUI();
        EXPECT_EQ(rig.screen().scoreText->text, "01:35");
        EXPECT_EQ(rig.screen().bestScoreText->text, "00:00");
        EXPECT_TRUE(rig.screen().GameOverScreenObj->activeSelf());
        EXPECT_FALSE(rig.ctx.controlCanvas->activeSelf());
    }
    PlayerData_Storage stored;
    ASSERT_TRUE(LoadSave(stored));
    EXPECT_FLOAT_EQ(stored.bestScore, 95.5f);
    int goldAfterFirst = stored.totalGold;
    EXPECT_GT(goldAfterFirst, 0);
    {
        HeroRig rig({}, /*wipeSave=*/false);
        rig.timer().timeDuration = 40;
        rig.timer().DisplayTime(40);
        rig.screen().ShowGameOverUI();
        EXPECT_EQ(rig.screen().scoreText->text, "00:40");
        EXPECT_EQ(rig.screen().bestScoreText->text, "01:35");
    }
    ASSERT_TRUE(LoadSave(stored));
    EXPECT_FLOAT_EQ(stored.bestScore, 95.5f) << "a shorter run keeps the best";
    EXPECT_GT(stored.totalGold, goldAfterFirst);
}

TEST(GameOverScreen, CountdownRunsInRealSecondsThenEndsTheRun) {
    HeroRig rig;
    rig.Run(10);
    auto& screen = rig.screen();
    rig.player().PlayerTakeDamage(500);
    ASSERT_TRUE(screen.ReviveUI->activeSelf());
    float clock = rig.timer().timeDuration;
    std::vector<std::pair<std::string, double>> shown{{screen.counDownText->text, rig.engine.realtimeSinceStartup()}};
    for (int i = 0; i < 60 * 12; ++i) {
        rig.engine.Step(test::kFrame);
        if (screen.counDownText->text != shown.back().first)
            shown.push_back({screen.counDownText->text, rig.engine.realtimeSinceStartup()});
        if (i == 60 * 9 - 10) { EXPECT_FALSE(screen.GameOverScreenObj->activeSelf()) << "not before the end"; }
    }
    ASSERT_EQ(shown.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(shown[size_t(i)].first, std::to_string(9 - i));
        if (i > 0) { EXPECT_NEAR(shown[size_t(i)].second - shown[size_t(i - 1)].second, 1.0, 1.5 * test::kFrame); }
    }
    EXPECT_TRUE(screen.GameOverScreenObj->activeSelf());
    EXPECT_FALSE(screen.ReviveUI->activeSelf());
    EXPECT_EQ(rig.timer().timeDuration, clock) << "the clock is frozen meanwhile";
    EXPECT_EQ(platform::Log::Count("Data Saved"), 1u);
}

TEST(GameOverScreen, StoppingTheCountdownAtThreeKeepsTheRunGoing) {
    HeroRig rig;
    auto& screen = rig.screen();
    rig.player().PlayerTakeDamage(500);
    while (screen.counDownText->text != "3") rig.engine.Step(test::kFrame);
    // The revive's part: stop the countdown and hide the offer.
    rig.engine.StopRoutine(screen.CountDownRoutine);
    screen.ReviveUI->SetActive(false);
    rig.Run(6);
    EXPECT_EQ(screen.counDownText->text, "3");
    EXPECT_FALSE(screen.GameOverScreenObj->activeSelf());
    EXPECT_EQ(platform::Log::Count("Data Saved"), 0u);

    // The next offer counts from 9 again.
    screen.ShowReviveUI();
    EXPECT_EQ(screen.counDownText->text, "9");
    rig.Run(1.02f);
    EXPECT_EQ(screen.counDownText->text, "8");
}

}  // namespace
}  // namespace hexfall
