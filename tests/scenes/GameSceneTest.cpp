// Combat on the game scene as the game builds it from the shipped content: every boss hurts a
// hero it stands beside, in both run modes, and a pushed enemy comes back to the chase.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "enemies/Enemy.h"
#include "enemies/TimedSpawner.h"
#include "enemies/WaveSpawner.h"
#include "game/Player.h"
#include "game/RunEvents.h"
#include "game/RunMode.h"
#include "platform/core/Engine.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "game/SceneId.h"
#include "support/TempDir.h"

namespace hexfall {
namespace {

using platform::SceneObject;
using platform::Vec2;

constexpr float kFrame = 1.0f / 60;

struct HitLog : RunEventRecorder {
    std::vector<RunEvent> hits;
    void Record(const RunEvent& e) override {
        if (e.kind == RunEvent::Kind::HeroHit) hits.push_back(e);
    }
};

// The game scene in the given mode, one frame in (the hero is on), with the timed tier
// schedule off so only the enemies a test places come near the hero.
struct GameScene {
    testing_support::TempDir dir;
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    HitLog log;

    explicit GameScene(RunMode mode) {
        platform::SetDataFolder(dir.path());
        SetRunMode(mode);
        RunEvents::Install(&log);
        engine.RegisterScene(kMainMenuScene, [](platform::Engine& e) { e.CreateObject("MenuMarker"); });
        engine.RegisterScene(kGameScene, BuildGameScene);
        engine.LoadSceneNow(kGameScene);
        TimedSpawner::Instance()->scheduleSpawns = false;
        engine.Step(kFrame);
    }
    ~GameScene() {
        RunEvents::Install(nullptr);
        SetRunMode(RunMode::Timed);
        platform::SetDataFolder("");
    }

    Player& player() { return *Player::Instance(); }
    Vec2 heroAt() { return player().object().position().xy(); }
    void Place(SceneObject* enemy, Vec2 offset) {
        Vec2 at = heroAt() + offset;
        enemy->SetPosition({at.x, at.y, 0});
        enemy->SetActive(true);
    }
    // Steps until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool RunUntil(float seconds, F done) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            engine.Step(kFrame);
            if (done()) return true;
        }
        return false;
    }
};

TEST(GameScene, EveryBossHurtsAHeroBesideItInBothModes) {
    for (RunMode mode : {RunMode::Timed, RunMode::Waves}) {
        for (int k = 0; k < 3; ++k) {
            GameScene scene(mode);
            SCOPED_TRACE(std::string(mode == RunMode::Waves ? "waves" : "timed") + ", boss " + std::to_string(k));
            SceneObject* boss = nullptr;
            if (mode == RunMode::Timed) {
                // As the boss routine makes them: a live copy of the template.
                auto& templates = TimedSpawner::Instance()->bossTemplateList;
                ASSERT_EQ(templates.size(), 3u);
                Vec2 at = scene.heroAt() + Vec2{3, 0};
                boss = scene.engine.Instantiate(templates[size_t(k)], platform::Vec3{at.x, at.y, 0}, 0);
            } else {
                // As a boss wave brings it in: the parked entry, placed and switched on.
                auto* waves = scene.engine.FindObjectOfType<WaveSpawner>(true);
                ASSERT_NE(waves, nullptr);
                ASSERT_EQ(waves->waveBossList.size(), 3u);
                boss = waves->waveBossList[size_t(k)];
                scene.Place(boss, {3, 0});
            }
            ASSERT_NE(boss, nullptr);
            auto* e = boss->GetComponent<Enemy>();
            ASSERT_TRUE(e && e->isBoss);
            float before = scene.player().playerHealth;
            auto bossHit = [&] {
                for (auto& h : scene.log.hits)
                    if (h.source.kind == HitSource::Kind::Boss && h.source.index == k) return true;
                return false;
            };
            ASSERT_TRUE(scene.RunUntil(10, bossHit)) << "the boss stood beside the hero and never hurt it";
            float dealt = 0;
            for (auto& h : scene.log.hits) {
                EXPECT_FALSE(h.ignored);
                dealt += h.amount;
                if (h.source.kind == HitSource::Kind::Boss) {
                    EXPECT_FLOAT_EQ(h.amount, e->enemyDamage);
                }
            }
            EXPECT_NEAR(scene.player().playerHealth, before - dealt, 1e-3f);
        }
    }
}

// A tier-1 enemy in touch with the hero gets the earth stomp's level-5 push (force 1000 for one
// physics step): it is knocked well back, then the push dies away and it closes in again.
TEST(GameScene, PushedEnemyIsKnockedBackThenReturnsToTheChase) {
    GameScene scene(RunMode::Timed);
    auto& pool = TimedSpawner::Instance()->tierPools[1];
    ASSERT_FALSE(pool.empty());
    SceneObject* enemy = pool.front();
    pool.pop_front();
    scene.Place(enemy, {2, 0});
    enemy->GetComponent<Enemy>()->enemyHealth = 1e6f;  // the starting fireball must not end the test
    auto distance = [&] { return Vec2::Distance(enemy->position().xy(), scene.heroAt()); };
    ASSERT_TRUE(scene.RunUntil(3, [&] { return distance() <= Enemy::kChaseStopDistance + 0.05f; }));

    auto* body = enemy->GetComponent<platform::Rigidbody2D>();
    Vec2 away = (enemy->position().xy() - scene.heroAt()).Normalized();
    body->AddForce(away * 1000.0f);
    float farthest = 0, turnedAt = 0;
    for (int i = 1; i <= 120; ++i) {
        scene.engine.Step(kFrame);
        if (distance() > farthest) {
            farthest = distance();
            turnedAt = float(i) * kFrame;
        }
    }
    EXPECT_GT(farthest, 3.0f) << "a real knock-back";
    EXPECT_LT(turnedAt, 1.0f) << "chasing again within a second";
    EXPECT_LT(distance(), Enemy::kAttackReach) << "back in reach after two seconds";
    EXPECT_LT(body->velocity().Length(), 0.5f) << "the push has died away";
    EXPECT_TRUE(enemy->activeSelf());
}

}  // namespace
}  // namespace hexfall

namespace hexfall {
namespace {

// A horde run is the timed schedule with content/horde.toml over it: bigger pools, a faster
// spawner on a ring just off a wider view; a timed run keeps enemies.toml's numbers.
TEST(GameScene, HordeModeBuildsTheSpawnerAndCameraFromTheHordeFile) {
    struct Case { RunMode mode; int32_t pool; float spawnRate, minDistance, recall, view; };
    for (const Case& c : {Case{RunMode::Timed, 600, 0.17f, 11.0f, 14.5f, 9.0f}, Case{RunMode::Horde, 2000, 0.01f, 15.9f, 17.5f, 14.0f}}) {
        SCOPED_TRACE(c.mode == RunMode::Horde ? "horde" : "timed");
        GameScene scene(c.mode);
        TimedSpawner* spawner = TimedSpawner::Instance();
        EXPECT_EQ(spawner->poolNumber, c.pool);
        EXPECT_FLOAT_EQ(spawner->spawnRate, c.spawnRate);
        EXPECT_FLOAT_EQ(spawner->minDistance, c.minDistance);
        EXPECT_FLOAT_EQ(spawner->recallDistance, c.recall);
        EXPECT_EQ(spawner->tierPools[1].size(), size_t(c.pool));
        ASSERT_NE(platform::Camera::main, nullptr);
        EXPECT_FLOAT_EQ(platform::Camera::main->orthographicSize, c.view);
    }
}

}  // namespace
}  // namespace hexfall
