// Whole game frames under bot play: the cost `hexfall run --stress N` reports, as a benchmark.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include "game/Player.h"
#include "game/RunMode.h"
#include "meta/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "game/SceneId.h"
#include "tools/BotKite.h"
#include "tools/StressDriver.h"
#include "StressScene.h"

namespace {

using namespace hexfall;

// Times engine.Step alone, at a simulated 60 frames a second, for a game scene loaded with
// state.range(0) enemies. The scene is registered and loaded, bot and stress driver play 600
// untimed frames, then the timed loop repeats that same tick order: bot, driver, engine.
void BM_GameFrameUnderStress(benchmark::State& state) {
    auto scratch = std::filesystem::temp_directory_path() / "hexfall-bench-data";
    std::filesystem::create_directories(scratch);
    platform::SetDataFolder(scratch.string());
    SetRunMode(RunMode::Timed);
    {
        // The inner scope destroys the engine, physics and bot before the scratch folder is
        // removed, so nothing living in them outlasts their data folder.
        platform::Engine engine;
        platform::PhysicsWorld physics(engine);
        engine.random().Seed(1);
        StressDriver stress(int32_t(state.range(0)));
        BotKite bot;
        RegisterStressScene(engine, stress);
        engine.LoadSceneNow(kGameScene);
        // Ten game seconds for the crowd to form and every spell to be firing.
        for (int i = 0; i < 600; ++i) {
            bot.Tick(engine);
            stress.Tick(engine, bot);
            engine.Step(1.0f / 60);
        }
        for (auto _ : state) {
            // Bot and driver are harness work, so the clock stops while they tick.
            state.PauseTiming();
            bot.Tick(engine);
            stress.Tick(engine, bot);
            state.ResumeTiming();
            engine.Step(1.0f / 60);
        }
    }
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing.
    std::filesystem::remove_all(scratch, ec);
}
BENCHMARK(BM_GameFrameUnderStress)->Arg(350)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
