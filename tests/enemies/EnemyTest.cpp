/*
 * Checks an enemy's life from spawn to pool: scaling, hits, slows, freezes, walk frames, chasing,
 * recall and blows against the hero. The tests spawn enemies through the EnemyWorld fixture, call
 * TakeHit, Freeze or the contact handlers directly, and step the engine where time matters.
 * Results are read from the enemy's fields and from what a death touches, such as the tier pools,
 * the experience and the damage labels. Many expected numbers start from a tier 1 enemy at level 1
 * and time 0, with 61 health and 6.25 damage.
 */
#include <cmath>
#include "EnemyWorld.h"
#include "enemies/BossBar.h"
#include "game/RunStats.h"

namespace hexfall::test {

using EnemyTest = EnemyWorld;

// Tier scaling happens once in an enemy's life. Growth by hero level and run time is worked out
// afresh at each activation from the scaled values, so reuse does not compound it.
TEST_F(EnemyTest, TierScalingOnceAndGrowthAtEachSpawn) {
    // Tier 1 with the class defaults, spawned at t = 0 with the hero at level 1.
    auto* t1 = Spawn({20, 0});
    EXPECT_FLOAT_EQ(t1->enemyMaxHealth, 60);
    EXPECT_FLOAT_EQ(t1->enemyDamage, 6.25f);
    EXPECT_FLOAT_EQ(t1->enemyExp, 62.5f);
    // The hero's level is added to the starting health, not to the maximum: 60 + 1.
    EXPECT_FLOAT_EQ(t1->enemyHealth, 61);

    // Tier 3 at t = 300 with the hero at level 12.
    TimerController::Instance()->timeDuration = 300;
    levels()->currentLevel = 12;
    auto* t3 = Spawn({20, 0}, {.tier = 3, .speed = 1.5f});
    // Tier 3 has 1.4 times tier 1's values: 60 becomes 84, 62.5 becomes 87.5, and the given speed
    // 1.5 becomes 2.1. Level 12 makes the starting health 84 + 12 = 96.
    EXPECT_FLOAT_EQ(t3->enemyMaxHealth, 84);
    EXPECT_FLOAT_EQ(t3->enemyExp, 87.5f);
    EXPECT_FLOAT_EQ(t3->enemyHealth, 96);
    // 6.25 * 1.4 = 8.75, plus 0.002 for each of the 300 seconds, 0.6.
    EXPECT_FLOAT_EQ(t3->enemyDamage, 9.35f);
    EXPECT_FLOAT_EQ(t3->enemyCurrentMoveSpeed, 2.1f);

    // Back from the pool later: no second scaling, growth from the new time and level.
    t3->object().SetActive(false);
    TimerController::Instance()->timeDuration = 600;
    levels()->currentLevel = 2;
    t3->object().SetActive(true);
    EXPECT_FLOAT_EQ(t3->enemyMaxHealth, 84);
    // Follows the new, lower level: 84 + 2. The time part of the damage is now 600 * 0.002 = 1.2.
    EXPECT_FLOAT_EQ(t3->enemyHealth, 86);
    EXPECT_FLOAT_EQ(t3->enemyDamage, 8.75f + 1.2f);
}

TEST_F(EnemyTest, HitsAreTruncatedAndZeroStillShowsANumber) {
    auto* e = Spawn({20, 0});
    fct->mergeSeconds = 0;  // one label per hit, so each truncation can be read on its own
    struct Case { float hit; float health; const char* shown; };
    // The fraction is dropped before subtracting: 61 - 0, 61 - 7 = 54, 54 - 12 = 42, 42 - 0. Each
    // case starts from the health the previous one left, so their order matters.
    const Case cases[] = {{0.5f, 61, "0"}, {7.9f, 54, "7"}, {12, 42, "12"}, {0.99f, 42, "0"}};
    for (auto& c : cases) {
        e->TakeHit(Of(fireball, c.hit));
        EXPECT_FLOAT_EQ(e->enemyHealth, c.health) << c.hit;
        bool found = false;
        for (auto* l : fct->object().children())
            if (l->activeSelf() && l->GetComponent<platform::TextLabel>()->text == c.shown) found = true;
        EXPECT_TRUE(found) << c.hit;
    }
    EXPECT_EQ(ActiveLabels(), 4u);
}

TEST_F(EnemyTest, TwoHitsInOneFrameKillOncePayOnceShowTheirSum) {
    auto* e = Spawn({20, 0});
    // Emptied so that the single entry found after the kill can only be this enemy.
    spawner->tierPools[1].clear();
    e->enemyHealth = 5;
    e->TakeHit(Of(fireball, 10));
    // The enemy is already dead at 5 - 10 = -5. This hit takes no health, pays no experience and
    // adds no pool entry, yet its 10 still goes onto the label.
    e->TakeHit(Of(fireball, 10));
    EXPECT_FALSE(e->object().activeSelf());
    EXPECT_EQ(spawner->tierPools[1].size(), 1u);
    EXPECT_FLOAT_EQ(levels()->totalXP, 62.5f);
    EXPECT_FLOAT_EQ(e->enemyHealth, -5);
    ASSERT_EQ(ActiveLabels(), 1u) << "hits landing together merge on one label";
    for (auto* l : fct->object().children())
        if (l->activeSelf()) {
            EXPECT_EQ(l->GetComponent<platform::TextLabel>()->text, "20");
        }
}

TEST_F(EnemyTest, DeathWithoutNumbersIsSilent) {
    auto* e = Spawn({20, 0}, {.numbers = false});
    e->TakeHit(Of(fireball, 100));
    EXPECT_FALSE(e->object().activeSelf());
    EXPECT_EQ(ActiveLabels(), 0u);
}

// Each slow takes half the base speed, here 1 of 2, not half of what is left, and gives it back on
// its own timer about 3 s later.
TEST_F(EnemyTest, BlizzardSlowsAddUpAndComeBackInSteps) {
    auto* e = Spawn({30, 0}, {.speed = 2});
    e->enemyHealth = 1000;
    e->TakeHit(Of(blizzard, 1));
    EXPECT_FLOAT_EQ(e->enemyCurrentMoveSpeed, 1);
    Run(1);
    e->TakeHit(Of(blizzard, 1));
    EXPECT_FLOAT_EQ(e->enemyCurrentMoveSpeed, 0);
    Run(1.5f);  // t = 2.5
    EXPECT_FLOAT_EQ(e->enemyCurrentMoveSpeed, 0);
    Run(1);  // t = 3.5: the first gave back its half
    EXPECT_FLOAT_EQ(e->enemyCurrentMoveSpeed, 1);
    Run(1);  // t = 4.5
    EXPECT_FLOAT_EQ(e->enemyCurrentMoveSpeed, 2);

    // Slows that outweigh the speed make it back away until they expire.
    e->TakeHit(Of(blizzard, 1));
    e->TakeHit(Of(blizzard, 1));
    e->TakeHit(Of(blizzard, 1));
    // Three slows together give 2 - 3 = -1, so x grows, away from the hero.
    float before = e->object().position().x;
    Run(1);
    EXPECT_GT(e->object().position().x, before);
    Run(2.5f);
    EXPECT_FLOAT_EQ(e->enemyCurrentMoveSpeed, 2);
}

TEST_F(EnemyTest, OnlyASlowingHitSlowsAndAKillingHitDoesNot) {
    auto* e = Spawn({30, 0}, {.speed = 2});
    e->TakeHit(Of(fireball, 1));
    EXPECT_FLOAT_EQ(e->enemyCurrentMoveSpeed, 2);
    // The hit kills, so no slow may be left under way on an enemy that goes back to its pool.
    e->TakeHit(Of(blizzard, 1000));
    EXPECT_EQ(e->slowsUnderWay(), 0);
}

TEST_F(EnemyTest, OverlappingFreezesEndWithTheFirst) {
    auto* e = Spawn({30, 0}, {.speed = 2});
    e->Freeze(3);
    Run(2);
    // Alone this freeze would last until t = 5, but the first one's end at t = 3 lifts the frozen
    // state for both.
    e->Freeze(3);
    float x = e->object().position().x;
    const int32_t pose = e->walkFrame();
    Run(0.9f);  // t = 2.9
    EXPECT_TRUE(e->isFreeze);
    EXPECT_EQ(e->walkFrame(), pose) << "the pose is held";
    EXPECT_FLOAT_EQ(e->object().position().x, x);
    Run(0.2f);  // t = 3.1
    EXPECT_FALSE(e->isFreeze);
    EXPECT_LT(e->object().position().x, x);
}

TEST_F(EnemyTest, KilledWhileFrozenIsAnimatedAfterRespawn) {
    auto* e = Spawn({30, 0});
    e->Freeze(10);
    Run(0.5f);
    e->TakeHit(Of(fireball, 1000));
    e->object().SetActive(true);
    EXPECT_FALSE(e->isFreeze);
    EXPECT_EQ(e->walkFrame(), 0) << "the walk starts afresh";
    // 0.3 s at 4 frames a second is 1.2, so frame 1.
    Run(0.3f);
    EXPECT_EQ(e->walkFrame(), 1) << "and goes on: 4 frames a second";
    // Goes past the time the old 10 s freeze would have ended, to show that nothing of it reaches
    // the new life.
    Run(10);
    EXPECT_FALSE(e->isFreeze);
}

// One clock per walk clip, each enemy at its own phase: 4 frames over the 1 s cycle, looping,
// and the sprite follows.
TEST_F(EnemyTest, WalkFramesRunFromTheClipsClockAtEachEnemysPhase) {
    auto* a = Spawn({30, 0}, {.speed = 0});
    // The second enemy starts 0.1 s later, which puts it 0.4 of a frame behind the first.
    Run(0.1f);
    auto* b = Spawn({-30, 0}, {.speed = 0});
    const double startA = engine.time() - 0.1, startB = engine.time();
    auto* sprite = b->object().GetComponent<platform::SpriteRenderer>();
    for (int f = 0; f < 150; ++f) {
        engine.Step(1.0f / 60);
        for (auto [e, start] : {std::pair{a, startA}, std::pair{b, startB}}) {
            double t = engine.time() - start;
            // The fraction of the 1 s cycle times 4 frames: t = 1.6 gives 0.6 * 4 = 2.4, so frame
            // 2.
            double phase = (t - double(int64_t(t))) * 4;
            if (phase - double(int64_t(phase)) < 0.1 || phase - double(int64_t(phase)) > 0.9) continue;  // near a change
            EXPECT_EQ(e->walkFrame(), int32_t(phase)) << "t=" << t;
        }
        EXPECT_EQ(sprite->sprite, b->walkFrames[size_t(b->walkFrame())]);
    }
}

TEST_F(EnemyTest, ChaseStopsWithinOneButKeepsFacingTheHero) {
    auto* e = Spawn({5, 0}, {.speed = 3});
    auto* sprite = e->object().GetComponent<platform::SpriteRenderer>();
    Run(1);
    EXPECT_NEAR(e->object().position().x, 2, 0.06f);
    EXPECT_TRUE(sprite->flipX);  // hero on its left
    Run(2);
    float x = e->object().position().x;
    EXPECT_LE(x, 1.0f);
    // The last step carries it slightly past the distance of 1, where it halts; it does not walk
    // on to the hero.
    EXPECT_GT(x, 0.9f);
    Run(1);
    EXPECT_FLOAT_EQ(e->object().position().x, x);
    // The hero is now 0.5 to its right, still within 1, so only the sprite turns.
    hero->SetPosition({x + 0.5f, 0, 0});
    Run(0.1f);
    EXPECT_FALSE(sprite->flipX);
    EXPECT_FLOAT_EQ(e->object().position().x, x);
}

// Left far behind, an ordinary enemy comes back on the spawn ring with the health it had; a boss
// and an enemy within the distance stay where they are, and 0 turns it off.
TEST_F(EnemyTest, FarBehindEnemiesComeBackOnTheRingKeepingTheirHealth) {
    struct Case { float recall; platform::Vec2 at; bool boss; bool recalled; };
    // With a recall distance of 20, 30 is beyond it and 19 just inside. The last two cases keep
    // the 30 and change only the boss flag or the distance setting.
    const Case cases[] = {
        {20, {30, 0}, false, true},
        {20, {0, -19}, false, false},
        {20, {30, 0}, true, false},
        {0, {30, 0}, false, false},
    };
    spawner->minDistance = 11;
    spawner->maxDistance = 14;
    for (const auto& c : cases) {
        spawner->recallDistance = c.recall;
        // At this speed chasing moves it 0.0001 in 0.1 s, far below the tolerance, so a larger
        // change can only be a recall.
        auto* e = Spawn(c.at, {.speed = 0.001f, .boss = c.boss});
        // Leaves it below full health, so a recall that refilled it would show.
        e->TakeHit(Of(fireball, 5));
        float health = e->enemyHealth;
        Run(0.1f);
        float d = platform::Vec2::Distance(e->object().position().xy(), hero->position().xy());
        if (c.recalled) {
            EXPECT_GE(d, 11 - 0.01f);
            EXPECT_LE(d, 14 + 0.01f);
        } else {
            EXPECT_NEAR(d, platform::Vec2::Distance(c.at, {0, 0}), 0.01f);
        }
        EXPECT_FLOAT_EQ(e->enemyHealth, health);
        e->object().SetActive(false);
    }
}

// Gives the hero a trigger tagged MeleeCollider. The tests pass it to the enemy's contact handlers
// by hand to choose when contact begins and ends.
class EnemyAttackTest : public EnemyWorld {
protected:
    platform::SceneObject* melee = nullptr;
    platform::CircleCollider2D* meleeCol = nullptr;
    void SetUp() override {
        EnemyWorld::SetUp();
        melee = engine.CreateObject("Melee", hero);
        melee->tag = "MeleeCollider";
        meleeCol = melee->AddComponent<platform::CircleCollider2D>();
        meleeCol->isTrigger = true;
    }
};

TEST_F(EnemyAttackTest, AttacksWhileInReachUntilContactEnds) {
    auto* e = Spawn({1.5f, 0}, {.speed = 0});
    e->OnContactBegin(*meleeCol);
    // The first blow lands inside OnContactBegin; the next follows about 1 s later.
    EXPECT_FLOAT_EQ(player->playerHealth, 1000 - 6.25f);
    Run(1.05f);
    EXPECT_FLOAT_EQ(player->playerHealth, 1000 - 12.5f);
    e->OnContactEnd(*meleeCol);
    Run(3);
    EXPECT_FLOAT_EQ(player->playerHealth, 1000 - 12.5f);
}

TEST_F(EnemyAttackTest, ContactFartherThanReachDealsNothing) {
    auto* e = Spawn({2.5f, 0}, {.speed = 0});
    e->OnContactBegin(*meleeCol);
    // Distance is checked as contact begins. At 2.5 no attack routine starts, so nothing is
    // running to notice the later 1.5.
    EXPECT_FALSE(engine.IsRunning(e->attackRoutine));
    // Coming closer without a new contact begin still deals nothing.
    e->object().SetPosition({1.5f, 0, 0});
    Run(2);
    EXPECT_FLOAT_EQ(player->playerHealth, 1000);
}

TEST_F(EnemyAttackTest, AttackEndsWhenTheHeroDriftsOutOfReach) {
    auto* e = Spawn({1.5f, 0}, {.speed = 0});
    e->OnContactBegin(*meleeCol);
    // The gap grows to 2.5 without any contact end, so the routine has to find this out and stop
    // by itself.
    hero->SetPosition({-1, 0, 0});
    Run(3);
    EXPECT_FLOAT_EQ(player->playerHealth, 1000 - 6.25f);
    EXPECT_FALSE(engine.IsRunning(e->attackRoutine));
}

TEST_F(EnemyAttackTest, PausedAttackPermissionSkipsTheBlow) {
    auto* e = Spawn({1.5f, 0}, {.speed = 0, .attackSpeed = 2});
    // Bars attacks for 2 s, as long as the attack interval. The first blow is skipped but the
    // routine goes on, so the next lands without a new contact.
    e->BlockAttacks(e->enemyAttackSpeed);
    EXPECT_FALSE(e->canAttack);
    e->OnContactBegin(*meleeCol);
    EXPECT_FLOAT_EQ(player->playerHealth, 1000);
    Run(2.05f);  // permission back, and the next blow lands
    EXPECT_TRUE(e->canAttack);
    EXPECT_FLOAT_EQ(player->playerHealth, 1000 - 6.25f);
}

TEST_F(EnemyAttackTest, LevelFiveShieldHitsBackUntilTheEnemyDies) {
    auto* shieldTpl = engine.CreateTemplate("EarthShield", [](platform::SceneObject&) {});
    player->shieldReturn = shield;
    player->shieldLv5 = true;
    player->shieldTemplate = shieldTpl;
    auto* e = Spawn({1.5f, 0}, {.speed = 0});
    spawner->tierPools[1].clear();
    e->OnContactBegin(*meleeCol);  // 61 - 25
    EXPECT_FLOAT_EQ(e->enemyHealth, 36);
    // The returned damage shows in the shield's colour.
    auto* shown = fct->object().children().front()->GetComponent<platform::TextLabel>();
    EXPECT_EQ(shown->text, "25");
    EXPECT_EQ(shown->color, (platform::Color{0, 1, 0, 1}));
    // Each blow returns 25: 61, 36, 11, -14. The killing third one still costs the hero its 6.25.
    Run(2.05f);                    // two more blows: dead on the third
    EXPECT_FALSE(e->object().activeSelf());
    EXPECT_FLOAT_EQ(player->playerHealth, 1000 - 3 * 6.25f);
    EXPECT_EQ(spawner->tierPools[1].size(), 1u);
    EXPECT_FLOAT_EQ(levels()->totalXP, 62.5f);
    Run(2);
    EXPECT_FLOAT_EQ(player->playerHealth, 1000 - 3 * 6.25f);
}

TEST_F(EnemyTest, BossLeavesTheBossListWhenItDies) {
    auto* boss = Spawn({30, 0}, {.tier = 5, .boss = true});
    // Listed by hand, so that the death has an entry to remove.
    spawner->spawnedBossList.push_back(&boss->object());
    boss->TakeHit(Of(fireball, 10000));
    EXPECT_TRUE(spawner->spawnedBossList.empty());
    ASSERT_EQ(spawner->tierPools[5].size(), 1u);
    EXPECT_EQ(spawner->tierPools[5].front(), &boss->object());
}

// A dead boss comes back from its tier's pool as an ordinary spawn of that tier: it keeps its own
// strength, but it has no boss bar, its hits and its second death count for the tier, and it is
// recalled like any other enemy.
TEST_F(EnemyAttackTest, ABossBackFromItsPoolCountsAsOneOfItsTier) {
    auto* stats = engine.CreateObject("RunStats")->AddComponent<RunStats>();
    auto* boss = Spawn({1.5f, 0}, {.tier = 5, .speed = 0, .boss = true});
    boss->bossIndex = 1;
    spawner->spawnedBossList.push_back(&boss->object());
    const float bossHealth = boss->enemyMaxHealth;
    // This blow is recorded as coming from "boss 1"; the same call after the reuse is recorded as
    // "tier 5".
    boss->OnContactBegin(*meleeCol);
    boss->TakeHit(Of(fireball, 10000));
    EXPECT_EQ(stats->bossesKilled, 1);

    auto& pool = spawner->tierPools[5];
    ASSERT_EQ(pool.size(), 1u);
    pool.pop_front();
    boss->object().SetActive(true);
    EXPECT_FLOAT_EQ(boss->enemyMaxHealth, bossHealth) << "reuse does not scale again";
    EXPECT_EQ(BossBar::CurrentBoss(), nullptr);
    boss->OnContactBegin(*meleeCol);
    boss->TakeHit(Of(fireball, 10000));
    // Both deaths count as kills, the boss's included, while bossesKilled keeps only the first.
    EXPECT_EQ(stats->kills, 2);
    EXPECT_EQ(stats->bossesKilled, 1);
    ASSERT_EQ(stats->hitsTaken.size(), 2u);
    EXPECT_EQ(RunStats::SourceName(stats->hitsTaken[0].source), "boss 1");
    EXPECT_EQ(RunStats::SourceName(stats->hitsTaken[1].source), "tier 5");

    spawner->recallDistance = 20;
    // Equal limits shrink the ring to one radius, so the recalled enemy must stand at 12. As a
    // boss it would have stayed at 30.
    spawner->minDistance = spawner->maxDistance = 12;
    pool.pop_front();
    boss->object().SetPosition({30, 0, 0});
    boss->object().SetActive(true);
    Run(0.1f);
    EXPECT_NEAR(platform::Vec2::Distance(boss->object().position().xy(), hero->position().xy()), 12, 0.01f);
}

TEST_F(EnemyTest, DeathOfATierWithoutPoolIsLoggedNotFatal) {
    spawner->tierPools.erase(3);
    auto* e = Spawn({30, 0}, {.tier = 3});
    e->TakeHit(Of(fireball, 10000));
    EXPECT_FALSE(e->object().activeSelf());
    // The death must not create the missing pool either; a lookup with operator[] would have added
    // an empty one.
    EXPECT_EQ(spawner->tierPools.count(3), 0u);
}

}  // namespace hexfall::test
