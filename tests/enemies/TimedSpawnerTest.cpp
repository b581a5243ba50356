/*
 * Runs the enemy spawner through its schedule in scaled time and checks its pools, the start of
 * each tier, the boss checks and the ring where enemies appear. Most tests call Configure while
 * the spawner's object is still inactive, then Start, whose single frame builds the pools and
 * begins the schedule, then RunUntil. Settings changed after Start come too late for the pools.
 * Spawned copies stay children of their tier's object, so tests count the living by active
 * children and the waiting by queue length.
 */
#include <map>
#include "EnemyWorld.h"
#include "platform/core/Log.h"

namespace hexfall::test {

class SpawnerTest : public EnemyWorld {
protected:
    // `pool` is the number of copies per tier and `rate` the seconds between spawns of one tier,
    // so 1000 gives each tier a single spawn within a test. Clearing tierPools drops the fixture's
    // empty queues, so the entries found later are the spawner's own.
    void Configure(int pool, float rate, int bosses = 3) {
        spawner->tierPools.clear();
        spawner->poolNumber = pool;
        spawner->spawnRate = rate;
        spawner->minDistance = 11;
        spawner->maxDistance = 14;
        for (int k = 1; k <= 7; ++k) spawner->enemyTemplateList.push_back(EnemyTemplate({.tier = k, .speed = 0}, "T" + std::to_string(k)));
        // Boss b carries tier 5 + b, which decides the queue it joins on death: the first goes to
        // tier 5, the third to tier 7.
        for (int b = 0; b < bosses; ++b)
            spawner->bossTemplateList.push_back(EnemyTemplate({.tier = 5 + b, .speed = 0, .boss = true}, "Boss" + std::to_string(b + 1)));
    }
    void Start() {
        spawner->object().SetActive(true);
        engine.Step(1.0f / 60);  // first frame: pools, then the schedule
    }
    // Steps in quarter seconds until `t` scaled seconds, calling `each` after every frame.
    template <class F>
    void RunUntil(double t, F each) {
        // `t` is a point on the engine's clock, not a duration, and may be overshot by up to one
        // step. The loop ends only if scaled time advances, so it must not be used under a hold.
        while (engine.time() < t) {
            engine.Step(0.25f);
            each();
        }
    }
    // Needs the tier objects to exist, so call it after Start; tier k is child k - 1.
    size_t ActiveOfTier(int tier) {
        size_t n = 0;
        for (auto* o : spawner->object().GetChild(tier - 1)->children())
            if (o->activeSelf()) ++n;
        return n;
    }
};

TEST_F(SpawnerTest, PoolsAreNamedTierObjectsOfScaledInactiveCopies) {
    Configure(4, 1000);
    Start();
    ASSERT_EQ(spawner->object().childCount(), 7);
    ASSERT_EQ(spawner->tierPools.size(), 7u);
    for (int k = 1; k <= 7; ++k) {
        auto* tierObject = spawner->object().GetChild(k - 1);
        EXPECT_EQ(tierObject->name, "Tier" + std::to_string(k));
        EXPECT_EQ(tierObject->childCount(), 4);
        // Tier 1 may already have spawned its first; everything else waits in its pool.
        EXPECT_EQ(spawner->tierPools[k].size() + ActiveOfTier(k), 4u);
        if (k > 1) { EXPECT_EQ(ActiveOfTier(k), 0u); }
        for (auto* o : spawner->tierPools[k]) {
            EXPECT_FALSE(o->activeSelf());
            // Health grows by 12 per tier: 60 for tier 1, 96 for tier 4, 132 for tier 7.
            EXPECT_FLOAT_EQ(o->GetComponent<Enemy>()->enemyMaxHealth, 48 * (1 + 0.25f * k));
        }
    }
}

// The game scene makes the pools a tier at a time before the first frame; made there or at the
// first frame, the pools are the same and the first frame leaves the random sequence where
// drawing a ring point per copy leaves it.
class PoolsMadeBefore : public SpawnerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PoolsMadeBefore, TheFirstFrameKeepsTheRandomSequence) {
    Configure(4, 1000);
    // Seeding comes before the early fill, so random draws made by FillTier count in the
    // comparison too.
    engine.random().Seed(11);
    // FillTier counts tiers from 0, while tierPools is keyed from 1.
    if (GetParam())
        for (size_t k = 0; k < 7; ++k) spawner->FillTier(k);
    platform::RandomGenerator expected(11);
    // One distance and one angle for each of the 28 copies, in that order. A draw too many or too
    // few on the engine's side would make the next raw values differ.
    for (int n = 0; n < 7 * 4; ++n) {
        expected.Range(spawner->minDistance, spawner->maxDistance);
        expected.Range(-platform::kPi, platform::kPi);
    }
    Start();
    EXPECT_EQ(engine.random().NextU32(), expected.NextU32());
    ASSERT_EQ(spawner->tierPools.size(), 7u);
    ASSERT_EQ(spawner->object().childCount(), 7);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(spawner->tierPools[k].size() + ActiveOfTier(k), 4u) << k;
}
INSTANTIATE_TEST_SUITE_P(Spawner, PoolsMadeBefore, ::testing::Values(false, true));

TEST_F(SpawnerTest, TiersJoinOnScheduleAndBossesAtSixtySecondChecks) {
    Configure(3, 1000);
    Start();
    std::map<int, double> firstSeen;
    std::vector<std::pair<double, platform::SceneObject*>> bosses;
    auto watch = [&] {
        for (int k = 1; k <= 7; ++k)
            if (!firstSeen.count(k) && ActiveOfTier(k) > 0) firstSeen[k] = engine.time();
        // Comparing with the last recorded boss is enough only while the list holds one at a time;
        // two together would be recorded again on every frame and fail the counts below.
        for (auto* b : spawner->spawnedBossList)
            if (bosses.empty() || bosses.back().second != b) bosses.push_back({engine.time(), b});
    };
    watch();
    RunUntil(330, watch);
    // The first boss is alive at the 300 s check, so the second waits for a check after its death.
    ASSERT_EQ(bosses.size(), 1u);
    bosses[0].second->GetComponent<Enemy>()->TakeHit(Of(fireball, 1e6f));
    RunUntil(450, watch);
    ASSERT_EQ(bosses.size(), 2u);
    bosses[1].second->GetComponent<Enemy>()->TakeHit(Of(fireball, 1e6f));
    RunUntil(700, watch);

    // A start may be seen late by one 0.25 s step plus the two opening frames of 1/60 s, about
    // 0.283 s in all, hence the 0.3 s allowance.
    const double starts[] = {0, 30, 75, 135, 210, 300, 420};
    for (int k = 1; k <= 7; ++k) {
        ASSERT_TRUE(firstSeen.count(k)) << k;
        EXPECT_GE(firstSeen[k], starts[k - 1] - 1e-6) << k;
        EXPECT_LT(firstSeen[k], starts[k - 1] + 0.3) << k;
    }
    ASSERT_EQ(bosses.size(), 3u);  // and no fourth, though none is alive at 540 and 600
    // The 300 s check is blocked by the first boss, killed at 330, and the 420 s check by the
    // second, killed at 450, so each successor arrives at the following check.
    const double bossAt[] = {240, 360, 480};
    for (int b = 0; b < 3; ++b) {
        EXPECT_GE(bosses[b].first, bossAt[b] - 1e-6) << b;
        EXPECT_LT(bosses[b].first, bossAt[b] + 0.3) << b;
        EXPECT_EQ(bosses[b].second->name, "Boss" + std::to_string(b + 1));
    }
    // Dead bosses join the pool of their tier.
    EXPECT_EQ(spawner->tierPools[5].back(), bosses[0].second);
    EXPECT_EQ(spawner->tierPools[6].back(), bosses[1].second);
    EXPECT_EQ(engine.pendingInvokeCount(spawner), 0u);
}

TEST_F(SpawnerTest, MissingBossEntryIsSkippedAndTriedAgain) {
    Configure(1, 1000, 3);
    spawner->bossTemplateList[0] = nullptr;
    Start();
    // Past the 240 s check, which meets the null entry, and before the one at 300 s, so the entry
    // can be filled in between.
    RunUntil(250, [] {});
    EXPECT_TRUE(spawner->spawnedBossList.empty());
    spawner->bossTemplateList[0] = spawner->bossTemplateList[1];
    RunUntil(305, [] {});
    EXPECT_EQ(spawner->spawnedBossList.size(), 1u);
}

TEST_F(SpawnerTest, ATierStopsForGoodWhenItsQueueIsEmptyAtACheck) {
    Configure(3, 1);
    Start();
    // Spawns at about 0, 1 and 2 s use up the three copies.
    RunUntil(2.5, [] {});
    EXPECT_EQ(ActiveOfTier(1), 3u);
    EXPECT_TRUE(spawner->tierPools[1].empty());
    RunUntil(3.5, [] {});  // the check at 3 s found the queue empty
    spawner->object().GetChild(0)->GetChild(0)->GetComponent<Enemy>()->TakeHit(Of(fireball, 1e6f));
    EXPECT_EQ(spawner->tierPools[1].size(), 1u);
    // Some sixteen spawn intervals pass with a copy waiting, yet it stays in the queue: a refill
    // does not restart the tier.
    RunUntil(20, [] {});
    EXPECT_EQ(spawner->tierPools[1].size(), 1u);
    EXPECT_EQ(ActiveOfTier(1), 2u);
}

TEST_F(SpawnerTest, FirstInFirstOutReuse) {
    Configure(3, 1);
    Start();
    RunUntil(2.5, [] {});
    auto* tier1 = spawner->object().GetChild(0);
    auto* a = tier1->GetChild(0);
    auto* b = tier1->GetChild(1);
    // The enemy joins the queue within TakeHit, as no frame runs before the size is checked.
    // Killing b first puts it ahead of a, although a is the earlier child.
    b->GetComponent<Enemy>()->TakeHit(Of(fireball, 1e6f));
    a->GetComponent<Enemy>()->TakeHit(Of(fireball, 1e6f));
    ASSERT_EQ(spawner->tierPools[1].size(), 2u);
    EXPECT_EQ(spawner->tierPools[1].front(), b);
}

TEST_F(SpawnerTest, RingPointsLieBetweenTheRadiiAroundTheHero) {
    Configure(1, 1000);
    hero->SetPosition({3, -2, 0});
    // Equal radii shrink the ring to a circle, so each distance is known exactly; the spawner need
    // not be started for this.
    spawner->minDistance = spawner->maxDistance = 10;
    for (int i = 0; i < 200; ++i) {
        platform::Vec2 p = spawner->EnemySpawnLocation();
        EXPECT_NEAR(platform::Vec2::Distance(p, {3, -2}), 10, 1e-5f);
        EXPECT_EQ(spawner->whereToSpawn, p);
        EXPECT_EQ(spawner->playerPosition, (platform::Vec2{3, -2}));
        EXPECT_GE(spawner->angle, -platform::kPi);
        EXPECT_LE(spawner->angle, platform::kPi);
    }
    spawner->minDistance = 11;
    spawner->maxDistance = 14;
    float lo = 100, hi = 0;
    bool left = false, right = false;
    // If distances are drawn evenly over the 3 units of width, about 67 of 2000 points fall in
    // each outer band of 0.1, so missing one is very unlikely.
    for (int i = 0; i < 2000; ++i) {
        platform::Vec2 p = spawner->EnemySpawnLocation();
        float d = platform::Vec2::Distance(p, {3, -2});
        lo = std::min(lo, d);
        hi = std::max(hi, d);
        left |= p.x < 3 - 10;
        right |= p.x > 3 + 10;
    }
    EXPECT_GE(lo, 11 - 1e-4f);
    EXPECT_LE(hi, 14 + 1e-4f);
    EXPECT_LT(lo, 11.1f);
    EXPECT_GT(hi, 13.9f);
    EXPECT_TRUE(left && right);
}

TEST_F(SpawnerTest, ScheduleHaltsWhileTheGameIsFrozen) {
    Configure(3, 1);
    Start();
    engine.holds().Take("frozen");
    // 100 s of steps would empty tier 1 and bring in tier 2 at 30 s if time ran. The steps are
    // counted by hand because RunUntil would not return while the clock stands still.
    for (int i = 0; i < 400; ++i) engine.Step(0.25f);
    EXPECT_EQ(ActiveOfTier(1), 1u);
    EXPECT_EQ(ActiveOfTier(2), 0u);
}

}  // namespace hexfall::test
