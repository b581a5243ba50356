#pragma once
// A small game world for the enemy tests: engine, physics, a hero at the origin, a tier
// spawner with hand-made pools and a floating-number pool.
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "enemies/TimedSpawner.h"
#include "enemies/Enemy.h"
#include "enemies/FloatingNumber.h"
#include "enemies/FloatingNumberPool.h"
#include "enemies/EnemiesInRange.h"
#include "game/Player.h"
#include "game/TimerController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/TextLabel.h"
#include "progression/LevelSystem.h"
#include "spells/SpellRecord.h"

namespace hexfall::test {

// The engine on this branch keeps a pointer into its routine table in each waiting routine, so
// the table must not grow while routines wait (fixed on the engine's own branch, not merged
// here yet). Growing it up front keeps these tests off that fault.
inline platform::Routine IdleOneFrame() { co_await platform::NextFrame{}; }
inline void ReserveRoutineSlots(platform::Engine& engine, int n) {
    auto* o = engine.CreateObject("RoutineSlots");
    auto* b = o->AddComponent<platform::Behaviour>();
    for (int i = 0; i < n; ++i) b->StartRoutine(IdleOneFrame());
    o->SetActive(false);  // frees every slot for reuse
}

struct EnemyStats {
    int tier = 1;
    float speed = 1;
    float attackSpeed = 1;
    bool boss = false;
    bool numbers = true;  // numberTemplate set
};

class EnemyWorld : public ::testing::Test {
protected:
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    platform::SceneObject* hero = nullptr;
    Player* player = nullptr;
    TimedSpawner* spawner = nullptr;
    FloatingNumberPool* fct = nullptr;
    platform::SceneObject* fctTemplate = nullptr;
    Hit fireball, blizzard, shield;  // kinds of hit; Of() gives one an amount

    static Hit Of(Hit kind, float amount) {
        kind.amount = amount;
        return kind;
    }

    void SetUp() override {
        ReserveRoutineSlots(engine, 1024);
        EnemiesInRange::Clear();
        hero = engine.CreateObject("Hero");
        hero->tag = "Player";
        player = hero->AddComponent<Player>();
        Player::current = player;
        player->playerMaxHealth = 1000;
        player->playerHealth = 1000;

        fireball.numberColor = platform::Color{1, 0, 0, 1};
        blizzard.numberColor = platform::Color{0, 1, 1, 1};
        blizzard.slows = true;
        shield.numberColor = platform::Color{0, 1, 0, 1};

        fctTemplate = engine.CreateTemplate("FCT", [](platform::SceneObject& root) {
            root.AddComponent<platform::TextLabel>();
            root.AddComponent<FloatingNumber>();
        }, false);
        auto* fo = engine.CreateObject("FCTPool");
        fo->SetActive(false);
        fct = fo->AddComponent<FloatingNumberPool>();
        fct->labelTemplate = fctTemplate;
        fo->SetActive(true);

        // Inactive until a test has set it up, so its first frame does not start the schedule.
        auto* so = engine.CreateObject("EnemySpawner");
        so->SetActive(false);
        spawner = so->AddComponent<TimedSpawner>();
        spawner->playerRef = player;
        TimedSpawner::instance = spawner;
        for (int k = 1; k <= 7; ++k) spawner->tierPools[k];
        // The hero's first frame sets its health and the time scale; let it pass before a test.
        engine.Step(1.0f / 60);
    }

    platform::SceneObject* EnemyTemplate(const EnemyStats& s, const std::string& name = "Enemy") {
        platform::SceneObject* numbers = s.numbers ? fctTemplate : nullptr;
        return engine.CreateTemplate(name, [s, numbers](platform::SceneObject& root) {
            root.tag = "Enemy";
            root.AddComponent<platform::SpriteRenderer>();
            root.AddComponent<platform::Rigidbody2D>();
            root.AddComponent<platform::CircleCollider2D>()->radius = 0.4f;
            auto* e = root.AddComponent<Enemy>();
            e->walkFrames = {"walk0", "walk1", "walk2", "walk3"};
            e->tier = s.tier;
            e->enemyBaseSpeed = s.speed;
            e->enemyAttackSpeed = s.attackSpeed;
            e->isBoss = s.boss;
            e->numberTemplate = numbers;
        });
    }

    // A live enemy at `at`, as if just spawned.
    Enemy* Spawn(platform::Vec2 at, const EnemyStats& s = {}) {
        auto* o = engine.Instantiate(EnemyTemplate(s), platform::Vec3{at.x, at.y, 0}, 0);
        return o->GetComponent<Enemy>();
    }

    // Runs whole 1/60 s frames until `seconds` of scaled time have passed.
    void Run(float seconds) {
        int frames = int(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60);
    }

    size_t ActiveLabels() const {
        size_t n = 0;
        for (auto* c : fct->object().children())
            if (c->activeSelf()) ++n;
        return n;
    }
    LevelSystem* levels() { return LevelSystem::Instance(); }
};

}  // namespace hexfall::test
