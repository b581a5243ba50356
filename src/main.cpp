// Hexfall: the game, and its command-line tools.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include "platform/core/CommandLine.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Presentation.h"
#include "platform/ui/Button.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneIndex.h"
#include "tools/DevPanels.h"
#include "game/RunSettings.h"
#include "game/SoundBank.h"
#include "tools/ChaseBench.h"
#include "tools/DebugOverlay.h"
#include "tools/RunCommand.h"
#include "tools/SaveTool.h"

namespace {

// Exit code 2 marks a command line that cannot be used, so the usage text follows the message.
// GameRun returns 1 for broken content instead.
int Fail(const std::string& message) {
    std::fprintf(stderr, "hexfall: %s\n\n%s", message.c_str(), platform::Usage().c_str());
    return 2;
}

// The game itself: a window (or headless), the main menu first, the game scene on Play.
// Set up once, then stepped one frame at a time: the browser calls the frame, main does not loop.
class GameRun {
public:
    // Keeps its own copy of the command line, because Frame reads it long after Start has
    // returned.
    explicit GameRun(const platform::CommandLine& cl) : cl_(cl), physics_(engine_) {}

    // -1 when the game is ready to run, else the exit code.
    int Start() {
        using namespace platform;
        const CommandLine& cl = cl_;
        uint64_t seed = cl.seed ? *cl.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
        engine_.random().Seed(seed);
        Log::Debug("seed " + std::to_string(seed));  // so a run can be repeated

        // The name is looked up before the presentation is built, so an unknown panel ends the run
        // with code 2 before that work begins.
        if (!cl.panel.empty()) {
            panel_ = hexfall::FindDevPanel(cl.panel);
            if (!panel_) return Fail("unknown panel '" + cl.panel + "' (--panel list names them)");
            hexfall::PrepareDevPanel(*panel_);
        }

        PresentationConfig config;
        config.headless = cl.headless;
        config.audio = !cl.headless;
        // Has to come before the first Effect call below: a clip is kept once made, so one made
        // under the wrong setting would stay that way.
        hexfall::SoundBank::SetRenderSamples(!cl.headless);
        if (!cl.headless) {
            try {
                platform::Button::clickSound = hexfall::SoundBank::Effect("ui_click");
            } catch (const ContentError& e) {
                std::fprintf(stderr, "hexfall: %s\n", e.what());
                return 1;
            }
        }
        if (!cl.screenshot.empty()) {
            config.screenshotPath = cl.screenshot;
            // The shot is taken at the frame given by --frames, which is also where Frame ends the
            // run, or at frame 1 without that option.
            config.screenshotFrame = cl.frames ? uint64_t(*cl.frames) : 1;
        }
        presentation_ = std::make_unique<Presentation>(engine_, config);
        // The callback captures this, so the GameRun must stay at one address for as long as the
        // engine may render. The time it stores lets Frame separate drawing from the rest of the
        // step.
        engine_.onRender = [this] {
            auto t0 = std::chrono::steady_clock::now();
            presentation_->Render();
            renderMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        };
        if (!cl.headless) hexfall::DebugOverlay::Create(engine_);

        // Both scenes are registered before the load below asks for one of them by index.
        engine_.RegisterScene(hexfall::kMainMenuScene, hexfall::BuildMainMenuScene);
        engine_.RegisterScene(hexfall::kGameScene, hexfall::BuildGameScene);
        try {
            bool inGame = cl.startInGame || (panel_ && panel_->inGame);
            engine_.LoadSceneNow(inGame ? hexfall::kGameScene : hexfall::kMainMenuScene);
        } catch (const ContentError& e) {
            std::fprintf(stderr, "hexfall: %s\n", e.what());
            return 1;
        }
        // The panel opens a little before the last frame, so its opening animation has played out.
        openAt_ = cl.frames ? uint64_t(std::max(1, *cl.frames - 70)) : 30;
        return -1;
    }

    // One frame; false when the game is over (exitCode() says how).
    bool Frame() {
        // Either way of quitting ends the run before another step, and exitCode_ keeps its value,
        // 0 unless something failed.
        if (engine_.quitRequested || !presentation_->PumpEvents()) return false;
        float dt = presentation_->FrameDelta(engine_.targetFrameRate);
        try {
            if (!presentation_->paused()) {
                // Cleared first so that a step which draws nothing does not subtract the previous
                // frame's drawing time. A 9 ms step with 5 ms of drawing reports 9 and 4.
                renderMs_ = 0;
                auto t0 = std::chrono::steady_clock::now();
                engine_.Step(dt);
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                hexfall::DebugOverlay::Report(ms, ms - renderMs_);
            }
        } catch (const platform::ContentError& e) {
            // A scene loaded later found a broken content file: say which, and stop cleanly.
            std::fprintf(stderr, "hexfall: %s\n", e.what());
            exitCode_ = 1;
            return false;
        }
        // Paused frames count too, so --frames limits calls to Frame rather than simulated steps.
        ++frames_;
        // A panel opens in two stages, 30 frames apart. With --frames 200, openAt_ is 130 and the
        // stages come at 130 and 160; with --frames 20 it is 1, and the run ends before the second
        // stage at 31.
        bool opening = panel_ && (frames_ == openAt_ || frames_ == openAt_ + 30);
        // A panel that fails to open is only reported; the run goes on.
        if (opening && !hexfall::OpenDevPanel(engine_, *panel_, frames_ == openAt_ ? 0 : 1))
            std::fprintf(stderr, "hexfall: panel '%s' could not be opened in this scene\n", panel_->name.c_str());
        if (presentation_->screenshotDone()) return false;
        // Tested after counting, so --frames 3 makes the third call return false.
        if (cl_.frames && frames_ >= uint64_t(*cl_.frames)) return false;
        return true;
    }

    int exitCode() const { return exitCode_; }

private:
    // Declaration order matters here: engine_ must exist before physics_ and presentation_, which
    // are both constructed from it, and it is destroyed after them.
    platform::CommandLine cl_;
    platform::Engine engine_;
    platform::PhysicsWorld physics_;
    std::unique_ptr<platform::Presentation> presentation_;
    // Not owned, and null when no panel was asked for.
    const hexfall::DevPanel* panel_ = nullptr;
    double renderMs_ = 0;
    uint64_t openAt_ = 30, frames_ = 0;
    int exitCode_ = 0;
};

// Start gives -1 for ready, so a code of 0 or more ends the program here. The lambda holds its own
// share of the GameRun, which keeps it alive for a main loop that still calls the frame later.
int RunGame(const platform::CommandLine& cl) {
    auto run = std::make_shared<GameRun>(cl);
    if (int code = run->Start(); code >= 0) return code;
    platform::RunMainLoop([run] { return run->Frame(); });
    return run->exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace platform;
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.ok()) return Fail(parsed.error);
    // A reference into parsed, which therefore has to live until main returns.
    const CommandLine& cl = parsed.commandLine;
    if (cl.panel == "list") {
        for (const hexfall::DevPanel& p : hexfall::DevPanels()) std::printf("  %-16s %s\n", p.name.c_str(), p.what.c_str());
        return 0;
    }
    if (cl.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    // The data folder and run settings are put in place before the branches below, so they hold
    // for the commands as well as for the game.
    if (!cl.dataDir.empty()) SetDataFolder(cl.dataDir);
    hexfall::RunSettings::Current().noLevelUps = cl.noLevelUps;
    if (!cl.spells.empty()) {
        std::string why;
        if (!hexfall::RunSettings::ParseStartSpells(cl.spells, hexfall::RunSettings::Current().startSpells, why))
            return Fail("option '--spells': " + why);
    }
    if (!cl.rest.empty()) {
        const std::string& command = cl.rest[0];
        // The save tool receives the whole list with its own name first, while run and bench
        // receive only what follows the name.
        if (command == "save") return hexfall::RunSaveTool(cl.rest, std::cout, std::cerr);
        std::vector<std::string> args(cl.rest.begin() + 1, cl.rest.end());
        if (command == "run") {
            hexfall::RunOptions defaults;
            defaults.headless = cl.headless;
            // Without --seed the command keeps the default of RunOptions; the game itself falls
            // back to the clock.
            if (cl.seed) defaults.seed = *cl.seed;
            return hexfall::RunCommand(args, defaults, std::cout, std::cerr);
        }
        if (command == "bench") return hexfall::BenchCommand(args, std::cout, std::cerr);
        return Fail("unknown command '" + command + "'");
    }
    return RunGame(cl);
}
