// The standard load: seven tiers of pooled enemies, 350 of them active, chasing a hero that
// circles so they never settle. Physics is a stand-in on this branch, so the figures are the
// enemies' own logic (chase, facing, walk animation) and the engine's frame around it.
#include <cmath>
#include <benchmark/benchmark.h>
#include "enemies/TimedSpawner.h"
#include "enemies/Enemy.h"
#include "enemies/EnemiesInRange.h"
#include "game/Player.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "scenes/GameScene.h"
#include "spells/SpellRecord.h"

namespace {

using namespace hexfall;

platform::Routine IdleOneFrame() { co_await platform::NextFrame{}; }

struct Battlefield {
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    GameSceneContext ctx{engine};
    std::vector<platform::SceneObject*> active;
    float t = 0;

    Battlefield() {
        // Grown up front: this branch's engine must not grow its routine table while routines wait.
        auto* slots = engine.CreateObject("RoutineSlots");
        auto* b = slots->AddComponent<platform::Behaviour>();
        for (int i = 0; i < 2048; ++i) b->StartRoutine(IdleOneFrame());
        slots->SetActive(false);

        EnemiesInRange::Clear();
        ctx.hero = engine.CreateObject("Hero");
        ctx.hero->tag = "Player";
        ctx.player = ctx.hero->AddComponent<Player>();
        BuildEnemies(ctx);
        engine.Step(1.0f / 60);  // pools filled
        // Take every pooled enemy out at once instead of waiting for the schedule.
        auto* spawner = TimedSpawner::Instance();
        for (auto& [tier, queue] : spawner->tierPools) {
            while (!queue.empty()) {
                auto* e = queue.front();
                queue.pop_front();
                platform::Vec2 at = spawner->EnemySpawnLocation();
                e->SetPosition({at.x, at.y, 0});
                e->SetActive(true);
                active.push_back(e);
            }
        }
    }
    void Frame() {
        t += 1.0f / 60;
        ctx.hero->SetPosition({6 * std::cos(t * 0.7f), 6 * std::sin(t * 0.7f), 0});
        engine.Step(1.0f / 60);
    }
    size_t Alive() const {
        size_t n = 0;
        for (auto* e : active) n += e->activeSelf();
        return n;
    }
};

void BM_EnemyFrame(benchmark::State& state) {
    Battlefield field;
    for (int i = 0; i < 30; ++i) field.Frame();
    for (auto _ : state) field.Frame();
    state.counters["active"] = double(field.Alive());
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnemyFrame)->Unit(benchmark::kMicrosecond);

void BM_FindBestTarget(benchmark::State& state) {
    Battlefield field;
    for (auto* e : field.active) EnemiesInRange::Add(e);
    for (auto _ : state) benchmark::DoNotOptimize(EnemiesInRange::FindBestTarget());
    state.counters["listed"] = double(EnemiesInRange::List().size());
}
BENCHMARK(BM_FindBestTarget)->Unit(benchmark::kMicrosecond);

// A heavy frame: a tenth of the field killed (floating number, back to the pool) and spawned
// again, on top of the ordinary frame. Compare with BM_EnemyFrame.
void BM_FrameWithKills(benchmark::State& state) {
    Battlefield field;
    Hit fire;
    fire.amount = 1e6f;
    fire.numberColor = platform::Color{1, 0.53f, 0, 1};
    auto* spawner = TimedSpawner::Instance();
    size_t i = 0;
    for (auto _ : state) {
        for (int k = 0; k < 35; ++k) {
            auto* e = field.active[i++ % field.active.size()];
            auto* enemy = e->GetComponent<Enemy>();
            enemy->TakeHit(fire);
            auto& queue = spawner->tierPools[enemy->tier];
            auto* back = queue.front();
            queue.pop_front();
            platform::Vec2 at = spawner->EnemySpawnLocation();
            back->SetPosition({at.x, at.y, 0});
            back->SetActive(true);
        }
        field.Frame();
    }
    state.counters["active"] = double(field.Alive());
}
BENCHMARK(BM_FrameWithKills)->Unit(benchmark::kMicrosecond);

}  // namespace
