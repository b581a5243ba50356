// The state hash: blind to object ids (an edit to the HUD makes more objects and moves them
// all), awake to every part of the gameplay state it covers.
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "enemies/Enemy.h"
#include "enemies/TimedSpawner.h"
#include "game/Player.h"
#include "game/SceneId.h"
#include "game/TimerController.h"
#include "platform/core/Engine.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "progression/LevelSystem.h"
#include "scenes/GameScene.h"
#include "spells/SpellManager.h"
#include "spells/SpellRecord.h"
#include "support/TempDir.h"
#include "tools/StateHash.h"

namespace hexfall {
namespace {

// The game scene from seed 5, `extraObjects` made before it as a bigger HUD would, played for
// `seconds` by the hero standing still (its spells fire by themselves).
struct SeededScene {
    testing_support::TempDir dir;
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};

    SeededScene(int extraObjects, float seconds) {
        platform::SetDataFolder(dir.path());
        engine.random().Seed(5);
        engine.RegisterScene(kGameScene, [extraObjects](platform::Engine& e) {
            for (int i = 0; i < extraObjects; ++i) e.CreateObject("HudExtra" + std::to_string(i));
            BuildGameScene(e);
        });
        engine.LoadSceneNow(kGameScene);
        for (int i = 0; i < int(seconds * 60); ++i) engine.Step(1.0f / 60);
    }
    ~SeededScene() { platform::SetDataFolder(""); }

    Enemy* FirstActiveEnemy() {
        for (auto& o : engine.objects())
            if (auto* e = o->GetComponent<Enemy>(); e && o->activeInHierarchy()) return e;
        return nullptr;
    }
};

TEST(StateHash, MoreHudObjectsLeaveItAsItIs) {
    uint64_t plain = 0;
    {
        SeededScene run(0, 12);
        ASSERT_NE(run.FirstActiveEnemy(), nullptr) << "enemies are up by then";
        plain = StateHash(run.engine);
    }
    SeededScene bigger(40, 12);
    EXPECT_EQ(StateHash(bigger.engine), plain);
}

// Each change, one after the other, moves the hash away from what it was just before.
TEST(StateHash, EveryPartOfThePlayMovesIt) {
    SeededScene run(0, 12);
    Enemy* enemy = run.FirstActiveEnemy();
    ASSERT_NE(enemy, nullptr);
    TimedSpawner* spawner = TimedSpawner::Registered();
    ASSERT_NE(spawner, nullptr);
    SpellManager* spells = SpellManager::Registered();
    ASSERT_FALSE(spells->unlockedAbilities.empty());
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a draw from the generator", [&] { run.engine.random().NextU32(); }},
        {"the survival clock", [&] { TimerController::Registered()->timeDuration += 0.25f; }},
        {"the hero's health", [&] { Player::Instance()->playerHealth -= 1; }},
        {"the hero's position", [&] { Player::Instance()->object().SetPosition({3, 2, 0}); }},
        {"the hero's velocity", [&] { Player::Instance()->rb->SetVelocity({0.5f, 0}); }},
        {"experience", [&] { LevelSystem::Registered()->totalXP += 1; }},
        {"the level", [&] { LevelSystem::Registered()->currentLevel += 1; }},
        {"an owned spell's level", [&] {
             spells->abilityLevelData[SpellManager::RecordOf(spells->unlockedAbilities.front())] += 1;
         }},
        {"an enemy's health", [&] { enemy->enemyHealth -= 1; }},
        {"an enemy's position", [&] { enemy->object().SetPosition(enemy->object().position() + platform::Vec3{0.5f, 0, 0}); }},
        {"an enemy's velocity", [&] { enemy->rb->SetVelocity({0, 0.25f}); }},
        {"the order of a tier pool", [&] {
             auto& pool = spawner->tierPools.begin()->second;
             ASSERT_GE(pool.size(), 2u);
             pool.push_back(pool.front());
             pool.pop_front();
         }},
    };
    uint64_t before = StateHash(run.engine);
    for (auto& [what, change] : changes) {
        change();
        uint64_t after = StateHash(run.engine);
        EXPECT_NE(after, before) << what;
        before = after;
    }
}

}  // namespace
}  // namespace hexfall
