// Leaving a run: unloading the game scene with N enemies alive. Should grow linearly with N.
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include "game/Player.h"
#include "game/RunMode.h"
#include "game/SceneId.h"
#include "meta/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "tools/BotKite.h"
#include "tools/StressDriver.h"
#include "StressScene.h"

namespace {

using namespace hexfall;

void BM_LeaveRunWithEnemies(benchmark::State& state) {
    auto scratch = std::filesystem::temp_directory_path() / "hexfall-bench-teardown";
    std::filesystem::create_directories(scratch);
    platform::SetDataFolder(scratch.string());
    SetRunMode(RunMode::Timed);
    for (auto _ : state) {
        platform::Engine engine;
        platform::PhysicsWorld physics(engine);
        engine.random().Seed(1);
        StressDriver stress(int32_t(state.range(0)));
        BotKite bot;
        RegisterStressScene(engine, stress);
        // Leaving to an empty scene: only the unload is timed.
        constexpr int kEmptyScene = 99;
        engine.RegisterScene(kEmptyScene, [](platform::Engine&) {});
        engine.LoadSceneNow(kGameScene);
        // Two game seconds: the crowd is in, some of it around the hero, spells firing.
        for (int i = 0; i < 120; ++i) {
            bot.Tick(engine);
            stress.Tick(engine, bot);
            engine.Step(1.0f / 60);
        }
        auto t0 = std::chrono::steady_clock::now();
        engine.LoadSceneNow(kEmptyScene);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}
BENCHMARK(BM_LeaveRunWithEnemies)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
