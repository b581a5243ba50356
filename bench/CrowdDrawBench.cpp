// A game frame with a crowd on screen and every damage number on, drawn in a real window
// (OpenGL under Xvfb with Mesa): the main thread's CPU time for the simulation and for building
// and submitting the draw, apart, and how much of it the present took (where Mesa's software
// driver does its vertex work on this thread; a phone's GPU driver does not). The horde's camera and small bodies fit thousands in view; the
// hero stands still so the crowd closes in around it. Skipped without a display.
#include <time.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <benchmark/benchmark.h>
#include "enemies/Enemy.h"
#include "game/RunMode.h"
#include "meta/DamageNumberMode.h"
#include "platform/core/Engine.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Presentation.h"
#include "tools/BotIdle.h"
#include "tools/StressDriver.h"
#include "StressScene.h"

namespace {

using namespace hexfall;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int OnScreen(platform::Engine& engine, Bot& bot) {
    platform::Camera* cam = platform::Camera::main;
    if (!cam) return 0;
    platform::Vec2 eye = cam->object().position().xy();
    platform::Vec2 half{cam->orthographicSize * cam->aspect(), cam->orthographicSize};
    int n = 0;
    for (Enemy* e : bot.enemies(engine)) {
        if (!e->object().activeInHierarchy()) continue;
        platform::Vec2 p = e->object().position().xy();
        if (std::fabs(p.x - eye.x) <= half.x && std::fabs(p.y - eye.y) <= half.y) ++n;
    }
    return n;
}

// Arg: enemies kept alive.
void BM_CrowdFrameDrawn(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    auto scratch = std::filesystem::temp_directory_path() / "hexfall-bench-crowd-draw";
    std::filesystem::create_directories(scratch);
    platform::SetDataFolder(scratch.string());
    SetRunMode(RunMode::Horde);
    DamageNumberSetting::mode = DamageNumberMode::All;
    {
        platform::Engine engine;
        platform::PhysicsWorld physics(engine);
        engine.random().Seed(1);
        platform::PresentationConfig cfg;
        cfg.vsync = false;  // measure the work, not the display's pace
        cfg.audio = false;
        platform::Presentation presentation(engine, cfg);
        if (!presentation.hasWindow()) {
            state.SkipWithError("no window");
            return;
        }
        double drawMs = 0;
        engine.onRender = [&] {
            double t0 = ThreadCpuMs();
            presentation.Render();
            drawMs = ThreadCpuMs() - t0;
        };
        StressDriver stress(int32_t(state.range(0)));
        BotIdle bot;
        RegisterStressScene(engine, stress);
        engine.LoadSceneNow(kGameScene);
        auto frame = [&] {
            presentation.PumpEvents();
            presentation.BeginSimulationFrame();
            bot.Tick(engine);
            stress.Tick(engine, bot);
        };
        // Ten game seconds for the crowd to close in and every spell to be firing.
        for (int i = 0; i < 600; ++i) {
            frame();
            engine.Step(1.0f / 60);
        }
        double simTotal = 0, drawTotal = 0, presentTotal = 0, onScreen = 0, texts = 0;
        std::vector<double> ownFrames;  // without the driver's share of the present
        std::vector<double> frames;
        for (auto _ : state) {
            frame();
            double t0 = ThreadCpuMs();
            engine.Step(1.0f / 60);
            double all = ThreadCpuMs() - t0;
            state.SetIterationTime(all / 1e3);
            frames.push_back(all);
            ownFrames.push_back(all - presentation.presentCpuMsLastFrame());
            presentTotal += presentation.presentCpuMsLastFrame();
            simTotal += all - drawMs;
            drawTotal += drawMs;
            onScreen += OnScreen(engine, bot);
            texts += presentation.textsRenderedLastFrame();
        }
        double n = double(state.iterations());
        std::sort(frames.begin(), frames.end());
        std::sort(ownFrames.begin(), ownFrames.end());
        if (!frames.empty()) state.counters["frame_cpu_ms_median"] = frames[frames.size() / 2];
        if (!ownFrames.empty()) state.counters["without_present_ms_median"] = ownFrames[ownFrames.size() / 2];
        state.counters["sim_cpu_ms"] = simTotal / n;
        state.counters["draw_cpu_ms"] = drawTotal / n;
        state.counters["present_cpu_ms"] = presentTotal / n;
        state.counters["on_screen"] = onScreen / n;
        state.counters["texts_per_frame"] = texts / n;
    }
    SetRunMode(RunMode::Timed);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}
BENCHMARK(BM_CrowdFrameDrawn)->Arg(3000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
