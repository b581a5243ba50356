// The real game scene with every spell owned at level 5 (uniques too) under a stress load of
// enemies kept alive around a circling hero: the dead are sent back in at once, so the count
// holds. Target: under 6 ms per frame on one core.
#include <cmath>
#include <filesystem>
#include <benchmark/benchmark.h>
#include "enemies/TimedSpawner.h"
#include "enemies/EnemiesInRange.h"
#include "game/Player.h"
#include "game/RunSettings.h"
#include "meta/SaveStore.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "scenes/GameScene.h"
#include "scenes/SpellTemplates.h"
#include "game/SceneId.h"

namespace {

using namespace hexfall;

struct SpellField {
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    std::vector<platform::SceneObject*> enemies;
    float t = 0;

    SpellField(int enemyCount, bool spells) {
        std::string folder = (std::filesystem::temp_directory_path() / "hexfall-spells-bench").string();
        std::filesystem::create_directories(folder);
        SetSaveFolder(folder);
        engine.random().Seed(7);
        auto& run = RunSettings::Current();
        run.noLevelUps = true;
        run.startSpells.clear();
        if (spells)
            for (auto& name : SpellTemplateNames(platform::ContentFile::Load("spell_templates.toml").root()))
                run.startSpells[name] = 5;
        engine.RegisterScene(kGameScene, [enemyCount](platform::Engine& e) {
            BuildGameScene(e);
            // Before the scene's last steps make the pools.
            e.AddLoadStep([enemyCount] {
                auto* spawner = TimedSpawner::Instance();
                spawner->scheduleSpawns = false;
                spawner->poolNumber = (enemyCount + 6) / 7;
            });
        });
        engine.LoadSceneNow(kGameScene);
        auto* spawner = TimedSpawner::Instance();
        engine.Step(1.0f / 60);
        Player::Instance()->playerMaxHealth = 1e12f;
        for (auto& [tier, queue] : spawner->tierPools)
            for (auto* e : queue) enemies.push_back(e);
        Refill();
    }
    // Every pooled enemy back in, on the spawn ring.
    void Refill() {
        auto* spawner = TimedSpawner::Instance();
        for (auto& [tier, queue] : spawner->tierPools) {
            while (!queue.empty()) {
                auto* e = queue.front();
                queue.pop_front();
                platform::Vec2 at = spawner->EnemySpawnLocation();
                e->SetPosition({at.x, at.y, 0});
                e->SetActive(true);
            }
        }
    }
    void Frame() {
        t += 1.0f / 60;
        Player* p = Player::Instance();
        p->playerHealth = p->playerMaxHealth;  // the hero must not die: a frozen game costs nothing
        p->object().SetPosition({6 * std::cos(t * 0.7f), 6 * std::sin(t * 0.7f), 0});
        engine.Step(1.0f / 60);
        Refill();
    }
    size_t Alive() const {
        size_t n = 0;
        for (auto* e : enemies) n += e->activeSelf();
        return n;
    }
};

void BM_SpellsFrame(benchmark::State& state) {
    SpellField field(int(state.range(0)), state.range(1) != 0);
    for (int i = 0; i < 240; ++i) field.Frame();  // past the first casts and the crowding
    for (auto _ : state) field.Frame();
    state.counters["enemies"] = double(field.Alive());
    state.counters["inRange"] = double(EnemiesInRange::List().size());
    state.counters["objects"] = double(field.engine.objectCount());
    state.counters["timeScale"] = field.engine.timeScale();
    state.counters["heroOn"] = Player::Instance()->object().activeSelf();
}
// {enemies, spells owned}: the spell cost is the difference of the two rows of one load.
BENCHMARK(BM_SpellsFrame)->Args({350, 0})->Args({350, 1})->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
