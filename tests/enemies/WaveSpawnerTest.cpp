// Wave spawner: wave size and tier bands, clearing by deaths, empty waves into endless mode,
// the endless queue floor, boss waves and endless bosses.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <vector>
#include "enemies/WaveSpawner.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {
namespace {

using platform::SceneObject;

// Carried by the wave's enemies and bosses in place of an Enemy. It remembers the tier a copy was
// made from and counts activations, so a test can tell a boss that came once from one switched on
// again.
struct Marker : platform::Behaviour {
    int tier = 0;
    int activations = 0;
    void OnActivate() override { ++activations; }
};

// Builds a wave spawner that can start at any wave, with tier templates, parked bosses and a
// banner. The first engine step after construction makes the pools and begins that wave, so tests
// step once before they look.
struct WaveWorld {
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    WaveSpawner* spawner = nullptr;
    SceneObject* banner = nullptr;
    platform::TextLabel* text = nullptr;
    std::vector<SceneObject*> bosses;

    WaveWorld(int waveNumber, int multiplier, int poolNumber, float spawnRate = 1.0f) {
        engine.random().Seed(99);
        auto* object = engine.CreateObject(WaveSpawner::kObjectName);
        // Stays inactive until the end of the constructor, so the first frame sees the full
        // settings and lists.
        object->SetActive(false);
        spawner = object->AddComponent<WaveSpawner>();
        spawner->spawnRate = spawnRate;
        spawner->minDistance = spawner->maxDistance = 10;
        spawner->poolNumber = poolNumber;
        spawner->waveMultiplier = multiplier;
        spawner->waveNumber = waveNumber;
        for (int tier = 1; tier <= 7; ++tier)
            spawner->enemyTemplateList.push_back(engine.CreateTemplate("T" + std::to_string(tier), [tier](SceneObject& r) {
                r.AddComponent<Marker>()->tier = tier;
            }));
        // The bosses are created below an inactive parent, so being made does not count as an
        // activation.
        auto* parked = engine.CreateObject("Parked", object);
        for (int b = 0; b < 3; ++b) {
            auto* tpl = engine.CreateTemplate("Boss" + std::to_string(b), [](SceneObject& r) { r.AddComponent<Marker>(); });
            spawner->bossTemplateList.push_back(tpl);
            auto* boss = engine.Instantiate(tpl, parked);
            boss->SetActive(false);
            // A boss wave switches on one of these ready-made objects; the templates above are a
            // separate list.
            spawner->waveBossList.push_back(boss);
            bosses.push_back(boss);
        }
        banner = engine.CreateObject("WaveInfo");
        banner->SetActive(false);
        text = engine.CreateObject("WaveText", banner)->AddComponent<platform::TextLabel>();
        spawner->waveInfo = banner;
        spawner->waveText = text;
        object->SetActive(true);
    }

    // Looks only below the tier objects, so active bosses are left out. Those objects must exist
    // already, so step the engine once first.
    std::vector<SceneObject*> ActiveEnemies() const {
        std::vector<SceneObject*> out;
        for (int tier = 1; tier <= 7; ++tier)
            for (auto* e : spawner->object().FindChild("Tier" + std::to_string(tier))->children())
                if (e->activeSelf()) out.push_back(e);
        return out;
    }
    // Takes a point in engine time, not a length of time: Run(75) stops at 75 s however much has
    // passed before.
    void Run(double until) {
        while (engine.time() < until - 1e-6) engine.Step(1.0f / 50);
    }
    double t() const { return engine.time(); }
};

TEST(WaveSpawner, WaveThreeWithMultiplierTwoLetsInSixEnemiesOfTiersOneToThreeOnePerSpawnStep) {
    WaveWorld w(3, 2, 10);
    w.engine.Step(1.0f / 50);  // first frame: pools, wave 3 built, its first enemy in
    double start = w.t();
    // Wave number times multiplier, 3 * 2 = 6. The list holds the whole wave from the start,
    // including members still waiting to enter.
    ASSERT_EQ(w.spawner->waveEnemyList.size(), 6u);
    for (auto* e : w.spawner->waveEnemyList) {
        int tier = e->GetComponent<Marker>()->tier;
        EXPECT_GE(tier, 1);
        EXPECT_LE(tier, 3);
    }
    EXPECT_TRUE(w.banner->activeSelf());
    EXPECT_EQ(w.text->text, "WAVE 3\nINCOMING");

    std::vector<double> entries{start};
    size_t seen = 1;
    while (w.t() < start + 8) {
        w.engine.Step(1.0f / 50);
        size_t now = w.ActiveEnemies().size();
        // Writes one time per newcomer, so two enemies let in by the same step would give two
        // equal times and fail the spacing check.
        for (; seen < now; ++seen) entries.push_back(w.t());
    }
    ASSERT_EQ(entries.size(), 6u);
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_NEAR(entries[i], start + double(i), 0.05) << i;
    auto active = w.ActiveEnemies();
    std::set<SceneObject*> wave(w.spawner->waveEnemyList.begin(), w.spawner->waveEnemyList.end());
    EXPECT_EQ(std::set<SceneObject*>(active.begin(), active.end()), wave);
    for (auto* e : active) EXPECT_NEAR(e->position().xy().Length(), 10.0f, 1e-3f);
    EXPECT_FALSE(w.spawner->canSpawn);
    // The closing step came at start + 6; the banner goes 3 s after it.
    w.Run(start + 8.9);
    EXPECT_TRUE(w.banner->activeSelf());
    w.Run(start + 9.1);
    EXPECT_FALSE(w.banner->activeSelf());
    EXPECT_EQ(w.text->text, "WAVE\nCOMPLETED");
}

TEST(WaveSpawner, AWaveIsClearedAsItsLastEnemyGoesAndTheNextComesFiveSecondsLater) {
    WaveWorld w(1, 2, 5);
    w.engine.Step(1.0f / 50);
    double start = w.t();
    ASSERT_EQ(w.spawner->waveEnemyList.size(), 2u);
    // A copy, because a death takes the member out of the spawner's own list.
    auto members = w.spawner->waveEnemyList;
    // Both in by start + 1; closing step at start + 2.
    w.Run(start + 2.5);
    members[0]->SetActive(false);  // killed: it goes to the timed spawner's pool, not back here
    // The list shrinks during SetActive(false) itself, with no frame in between.
    EXPECT_EQ(w.spawner->waveEnemyList.size(), 1u);
    // Several seconds pass with one of the two still out, and the wave must stay open.
    w.Run(start + 9);
    EXPECT_EQ(w.spawner->waveNumber, 1) << "one member is still out";
    members[1]->SetActive(false);
    EXPECT_TRUE(w.spawner->waveEnemyList.empty());
    w.Run(start + 9.05);  // the next frame, not a later check
    EXPECT_EQ(w.spawner->waveNumber, 2);
    EXPECT_TRUE(w.banner->activeSelf());
    EXPECT_EQ(w.text->text, "WAVE\nCOMPLETED");
    // Wave 1 draws from tier 1 alone, so two of its five copies are gone for good.
    EXPECT_EQ(w.spawner->tierPools[1].size(), 3u) << "dead wave enemies never return to the wave pools";
    // The next wave begins 5 s after the clear.
    w.Run(start + 13.9);
    EXPECT_EQ(w.text->text, "WAVE\nCOMPLETED");
    // The clear came just after start + 9, so the next wave begins just after start + 14. It has 2
    // * 2 = 4 members.
    w.Run(start + 14.2);
    EXPECT_EQ(w.text->text, "WAVE 2\nINCOMING");
    EXPECT_EQ(w.spawner->waveEnemyList.size(), 4u);
}

// A multiplier of 0 gives waves without members. Such a wave is found clear one spawn step after
// it begins, and the next one begins five seconds later.
TEST(WaveSpawner, EmptyWavesComeEverySpawnRatePlusFiveSecondsAndEndlessModeFollowsWaveNine) {
    // Above the banner's 3 s, so each wave's hide call comes before its clear check.
    const float rate = 4.0f;
    WaveWorld w(1, 0, 1, rate);
    w.engine.Step(1.0f / 50);
    double start = w.t();
    std::vector<double> changes;
    int last = 1;
    while (w.t() < start + 9 * (rate + 5) && w.spawner->waveNumber < 10) {
        w.engine.Step(1.0f / 50);
        if (w.spawner->waveNumber != last) changes.push_back(w.t() - start);
        last = w.spawner->waveNumber;
    }
    ASSERT_EQ(changes.size(), 9u);  // waves 2 .. 9, then 10
    // With a rate of 4 the cycle is 9 s, less the 5 s pause that follows the last change: 4, 13,
    // 22 and so on to 76 s after the start.
    for (size_t k = 0; k < changes.size(); ++k) EXPECT_NEAR(changes[k], double(k + 1) * (rate + 5) - 5, 0.05) << k;
    // Wave 10 is endless mode, set up in the same step.
    EXPECT_EQ(w.text->text, "ENDLESS\nWAVE");
    EXPECT_EQ(w.engine.pendingInvokeCount(w.spawner, "Tier7Spawn"), 1u);
    EXPECT_EQ(w.engine.pendingInvokeCount(w.spawner, "EndlessWaveText"), 1u);
    // The routine that lets in wave members has stopped; from here on delayed calls drive the
    // spawning.
    EXPECT_FALSE(w.engine.IsRunning(w.spawner->spawnWaveRoutine));
    double endless = w.t();
    // The endless banner stays for four seconds, a second longer than the one for a completed
    // wave.
    w.Run(endless + 3.9);
    EXPECT_TRUE(w.banner->activeSelf());
    w.Run(endless + 4.1);
    EXPECT_FALSE(w.banner->activeSelf());
    EXPECT_EQ(w.spawner->waveNumber, 10);
}

TEST(WaveSpawner, EndlessTiersSpawnOnlyWhileFiftyOrMoreAreQueued) {
    struct Case {
        int pool;
        size_t spawnedPerTier;
    };
    // A tier spawns while its queue holds 50 or more. From 52 it goes at 52, 51 and 50 and stops
    // at 49, which makes three; from 50 it goes once; from 49 not at all.
    for (Case c : {Case{49, 0}, Case{50, 1}, Case{52, 3}}) {
        WaveWorld w(10, 2, c.pool);
        w.Run(75);  // tier 7 starts at 60 s; every tier has had many checks
        for (int tier = 1; tier <= 7; ++tier) {
            size_t active = 0;
            for (auto* e : w.spawner->object().FindChild("Tier" + std::to_string(tier))->children()) active += e->activeSelf();
            EXPECT_EQ(active, c.spawnedPerTier) << "pool " << c.pool << " tier " << tier;
        }
    }
}

TEST(WaveSpawner, WaveFourBringsBossEntryZeroOnceWithoutHoldingTheWaveOpen) {
    WaveWorld w(4, 2, 10);
    w.engine.Step(1.0f / 50);
    double start = w.t();
    EXPECT_EQ(w.spawner->waveEnemyList.size(), 8u);
    EXPECT_EQ(w.bosses[0]->GetComponent<Marker>()->activations, 1);
    EXPECT_TRUE(w.bosses[0]->activeSelf());
    EXPECT_NEAR(w.bosses[0]->position().xy().Length(), 10.0f, 1e-3f);
    EXPECT_FALSE(w.bosses[1]->activeSelf());
    EXPECT_FALSE(w.bosses[2]->activeSelf());
    // The wave's boss is not entered in the list that endless mode uses to see whether a boss is
    // alive.
    EXPECT_TRUE(w.spawner->spawnedBossList.empty());
    // Wave 4 draws from tiers 2 to 4: the band has moved up by one since wave 3.
    for (auto* e : w.spawner->waveEnemyList) {
        int tier = e->GetComponent<Marker>()->tier;
        EXPECT_GE(tier, 2);
        EXPECT_LE(tier, 4);
    }
    w.Run(start + 8.5);  // all eight in, closing step at +8
    // Removes the eight members but not the boss, which is not below a tier object. The wave must
    // clear with it still alive.
    for (auto* e : w.ActiveEnemies()) e->SetActive(false);
    w.Run(start + 9.1);  // first check at +9
    EXPECT_EQ(w.spawner->waveNumber, 5);
    EXPECT_TRUE(w.bosses[0]->activeSelf());
    EXPECT_EQ(w.bosses[0]->GetComponent<Marker>()->activations, 1);
}

TEST(WaveSpawner, EndlessBossesComeOneAtATimeAndLeaveTheListWhenKilled) {
    // Wave number 10 starts straight in endless mode, with the first boss due at once.
    WaveWorld w(10, 2, 1);
    w.Run(0.1);
    ASSERT_EQ(w.spawner->spawnedBossList.size(), 1u);
    SceneObject* first = w.spawner->spawnedBossList.front();
    EXPECT_EQ(first->name, "Boss0");
    w.Run(31);
    EXPECT_EQ(w.spawner->spawnedBossList.size(), 1u) << "no second boss while the first lives";
    // Switching the boss off counts as its death and takes it off the list immediately.
    first->SetActive(false);
    EXPECT_TRUE(w.spawner->spawnedBossList.empty());
    // The next boss has come by now, and it is the second entry: a dead boss is not brought back
    // while later ones wait.
    w.Run(61);
    ASSERT_EQ(w.spawner->spawnedBossList.size(), 1u);
    EXPECT_EQ(w.spawner->spawnedBossList.front()->name, "Boss1");
}

}  // namespace
}  // namespace hexfall
