// The frames from Play to the game: the game scene switched to during play is built in load
// steps over a few frames, and its first frames follow. Reported: the longest of those frames
// (the figure that matters: a phone's browser shows a hitch past 50 ms, and wasm runs slower
// than this), the first game frame, and how many loading frames it took.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <benchmark/benchmark.h>
#include "meta/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "game/SceneId.h"

namespace {

using namespace hexfall;
using Clock = std::chrono::steady_clock;

void BM_PlayToFirstFrames(benchmark::State& state) {
    auto scratch = std::filesystem::temp_directory_path() / "hexfall-play-bench";
    std::filesystem::create_directories(scratch);
    platform::SetDataFolder(scratch.string());
    double longest = 0, firstFrame = 0, loadingFrames = 0;
    {
        platform::Engine engine;
        platform::PhysicsWorld physics(engine);
        engine.RegisterScene(kMainMenuScene, [](platform::Engine& e) {
            if (!SaveManager::instance()) CreateSaveManager(e, LoadShopPrices());
        });
        engine.RegisterScene(kGameScene, BuildGameScene);
        // Once first, as the menu's warm-up would have: content read, sound effects made.
        engine.LoadSceneNow(kGameScene);
        for (auto _ : state) {
            state.PauseTiming();
            engine.LoadSceneNow(kMainMenuScene);
            engine.Step(1.0f / 60);
            state.ResumeTiming();
            engine.LoadScene(kGameScene);
            double frameLongest = 0;
            int loading = 0;
            // The switch, the loading frames, then the scene's first two frames.
            for (int after = 0; after < 2;) {
                bool wasLoading = engine.sceneLoading();
                auto t0 = Clock::now();
                engine.Step(1.0f / 60);
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                frameLongest = std::max(frameLongest, ms);
                if (wasLoading) ++loading;
                else if (engine.activeSceneIndex() == kGameScene && !engine.sceneLoading() && loading > 0 && after++ == 0)
                    firstFrame = std::max(firstFrame, ms);
            }
            longest = std::max(longest, frameLongest);
            loadingFrames = loading;
        }
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["loading_frames"] = loadingFrames;
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}
BENCHMARK(BM_PlayToFirstFrames)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
