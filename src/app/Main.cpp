// The game, and its command-line tools.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include "app/CommandLine.h"
#include "app/AppName.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Presentation.h"
#include "platform/ui/Button.h"
#include "scenes/ContentCheck.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SpellTemplates.h"
#include "game/SceneId.h"
#include "tools/DevPanels.h"
#include "game/RunSettings.h"
#include "game/SoundBank.h"
#include "tools/ChaseBench.h"
#include "tools/DebugOverlay.h"
#include "game/RunEnd.h"
#include "replay/ReplayStore.h"
#include "tools/ReplayCapture.h"
#include "tools/ReplayCommand.h"
#include "tools/ReplayViewer.h"
#include "tools/RunCommand.h"
#include "tools/SaveTool.h"
#include "meta/DailyRecords.h"
#include "meta/SaveStore.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Preferences.h"
#include "online/Leaderboard.h"
#include "online/ServerAddress.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "hexfall: %s\n\n%s", message.c_str(), hexfall::Usage().c_str());
    return 2;
}

// The game itself: a window (or headless), the main menu first, the game scene on Play.
// Set up once, then stepped one frame at a time: the browser calls the frame, main does not loop.
class GameRun {
public:
    explicit GameRun(const hexfall::CommandLine& cl) : cl_(cl), physics_(engine_) {}

    // -1 when the game is ready to run, else the exit code.
    int Start() {
        using namespace platform;
        const hexfall::CommandLine& cl = cl_;
        uint64_t seed = cl.seed ? *cl.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
        engine_.random().Seed(seed);
        Log::Debug("seed " + std::to_string(seed));  // so a run can be repeated

        try {
            hexfall::CheckGameContent();
        } catch (const ContentError& e) {
            std::fprintf(stderr, "hexfall: %s\n", e.what());
            return 1;
        }

        if (!cl.panel.empty()) {
            panel_ = hexfall::FindDevPanel(cl.panel);
            if (!panel_) return Fail("unknown panel '" + cl.panel + "' (--panel list names them)");
            std::string why;
            panelData_ = hexfall::PrepareDevPanel(*panel_, why);
            if (!panelData_) {
                std::fprintf(stderr, "hexfall: --panel: %s\n", why.c_str());
                return 1;
            }
        }

        // One game per data folder: a second one (or a save command) would overwrite its saves.
        // A brief wait lets a save command that is just writing finish.
        auto dataLock = hexfall::ClaimSaveFolder(hexfall::SaveStorePath(), std::chrono::milliseconds(1500));
        if (!dataLock && dataLock.fault() == IoFault::Busy) {
            std::fprintf(stderr, "hexfall: %s\n", dataLock.error().c_str());
            return 1;
        }
        // A folder that cannot even be opened: play on; every save will say why it failed.
        if (!dataLock) Log::Error(dataLock.error());
        else dataLock_ = std::make_unique<FolderLock>(std::move(dataLock.value()));
        for (const std::string& file : {platform::Preferences::DefaultPath(), hexfall::DailyRecords::DefaultPath()})
            for (const auto& f : platform::RemoveStaleTemporaries(file))
                Log::Warning("removed " + f + ", left by a write that did not finish");

        PresentationConfig config;
        config.title = hexfall::kAppTitle;
        config.headless = cl.headless;
        config.audio = !cl.headless;
        hexfall::SoundBank::SetRenderSamples(!cl.headless);
        if (!cl.headless) platform::Button::clickSound = hexfall::SoundBank::Effect("ui_click");
        if (!cl.screenshot.empty()) {
            // Found out now, not after the frames have been played.
            if (std::string why = Presentation::ScreenshotPathProblem(cl.screenshot); !why.empty()) {
                std::fprintf(stderr, "hexfall: option '--screenshot': cannot write '%s': %s\n", cl.screenshot.c_str(), why.c_str());
                return 1;
            }
        }
        const hexfall::DevPanelFrames panelFrames = hexfall::DevPanelSchedule(cl.frames);
        if (!cl.screenshot.empty()) {
            config.screenshotPath = cl.screenshot;
            // A panel is pictured once it is fully open, not at the first frame.
            config.screenshotFrame = panel_ ? panelFrames.shotAt : cl.frames ? uint64_t(*cl.frames) : 1;
        }
        presentation_ = std::make_unique<Presentation>(engine_, config);
        engine_.onRender = [this] {
            auto t0 = std::chrono::steady_clock::now();
            presentation_->Render();
            renderMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        };
        if (!cl.headless) hexfall::DebugOverlay::Create(engine_);

        // Every finished run is kept as a replay in the data folder.
        hexfall::RunEnd::onEnded = [this] {
            auto kept = hexfall::ReplayStore().Keep(hexfall::CaptureThisRun(engine_, hexfall::UtcNow()));
            if (!kept) Log::Warning("the run's replay was not kept: " + kept.error());
            return kept ? kept.value() : std::string();
        };
        // WATCH REPLAY: the viewer takes over from the next display frame.
        hexfall::RunEnd::watch = [this](const std::string& path) {
            auto read = hexfall::ReadPlayableReplay(path);
            if (!read) return read.error();
            toWatch_ = std::make_unique<hexfall::Replay>(std::move(read.value()));
            return std::string();
        };
        // The leaderboard, when a server is set: its queue of runs resumes sending.
        hexfall::Leaderboard::StartActive(hexfall::ServerAddress::Current());
        engine_.RegisterScene(hexfall::kMainMenuScene, hexfall::BuildMainMenuScene);
        engine_.RegisterScene(hexfall::kGameScene, hexfall::BuildGameScene);
        try {
            bool inGame = cl.startInGame || (panel_ && panel_->inGame);
            engine_.LoadSceneNow(inGame ? hexfall::kGameScene : hexfall::kMainMenuScene);
        } catch (const ContentError& e) {
            std::fprintf(stderr, "hexfall: %s\n", e.what());
            return 1;
        }
        // The panel opens a little before the picture, so its opening has played out.
        openAt_ = panelFrames.openAt;
        return -1;
    }

    // One display frame, in the window and in the browser alike; false when the game is over
    // (exitCode() says how).
    bool Frame() {
        if (engine_.quitRequested || !presentation_->PumpEvents()) return Finish();
        // Online answers between frames, never inside a step.
        hexfall::Leaderboard::PumpActive();
        if (toWatch_) StartWatching();
        if (viewer_) return WatchFrame();
        float dt = presentation_->FrameDelta(engine_.targetFrameRate);
        try {
            if (!presentation_->paused()) {
                renderMs_ = 0;
                if (engine_.sceneLoading()) ++loadingFrames_;
                auto t0 = std::chrono::steady_clock::now();
                int framesRun = engine_.Advance(dt, [this] { presentation_->BeginSimulationFrame(); });
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                hexfall::DebugOverlay::Report(ms, ms - renderMs_, framesRun, presentation_->textsRenderedLastFrame());
            }
        } catch (const platform::ContentError& e) {
            // A scene loaded later found a broken content file: say which, and stop cleanly.
            std::fprintf(stderr, "hexfall: %s\n", e.what());
            exitCode_ = 1;
            return Finish();
        }
        // Counted in the game's frames (and loading frames), not the display's: a display frame
        // may run none or several.
        const uint64_t played = engine_.frameCount() + loadingFrames_;
        if (panel_ && panelSteps_ < 2 && played >= openAt_ + 30 * uint64_t(panelSteps_)) {
            if (!hexfall::OpenDevPanel(engine_, *panel_, panelSteps_))
                std::fprintf(stderr, "hexfall: panel '%s' could not be opened in this scene\n", panel_->name.c_str());
            ++panelSteps_;
        }
        if (presentation_->screenshotDone()) return Finish();
        if (cl_.frames && played >= uint64_t(*cl_.frames)) return Finish();
        return true;
    }

    int exitCode() const { return exitCode_; }

private:
    // A replay in the viewer, in place of the game: back to the main menu at its end or on Escape.
    void StartWatching() {
        viewer_ = std::make_unique<hexfall::ReplayViewer>(engine_, std::move(*toWatch_));
        toWatch_.reset();
        watchEndFrames_ = 0;
        std::string why;
        try {
            if (viewer_->Start(why)) return;
        } catch (const platform::ContentError& e) {
            why = e.what();
        }
        platform::Log::Warning("the replay cannot be played: " + why);
        StopWatching();
    }
    bool WatchFrame() {
        presentation_->FrameDelta(60);
        try {
            if (!presentation_->paused()) viewer_->DisplayFrame([this] { presentation_->BeginSimulationFrame(); });
        } catch (const platform::ContentError& e) {
            std::fprintf(stderr, "hexfall: %s\n", e.what());
            exitCode_ = 1;
            return Finish();
        }
        engine_.Render();
        // The end stays on screen a moment.
        constexpr int kEndShownFrames = 180;
        if (viewer_->leaveAsked() || (viewer_->atEnd() && ++watchEndFrames_ > kEndShownFrames)) StopWatching();
        return true;
    }
    void StopWatching() {
        viewer_.reset();
        engine_.RegisterScene(hexfall::kGameScene, hexfall::BuildGameScene);
        engine_.LoadSceneNow(hexfall::kMainMenuScene);
    }

    // The end of the run: a screenshot asked for and not written is a failure.
    bool Finish() {
        if (exitCode_ == 0 && !cl_.screenshot.empty() && (!presentation_->screenshotDone() || presentation_->screenshotFailed())) {
            if (presentation_->screenshotFailed())
                std::fprintf(stderr, "hexfall: option '--screenshot': could not write '%s': %s\n", cl_.screenshot.c_str(),
                             presentation_->screenshotError().c_str());
            else
                std::fprintf(stderr, "hexfall: option '--screenshot': the game ended before taking '%s'\n", cl_.screenshot.c_str());
            exitCode_ = 1;
        }
        return false;
    }

    hexfall::CommandLine cl_;
    // The copies a panel plays on; first, so it goes last, after whatever the scene writes.
    std::unique_ptr<hexfall::ScratchFolder> panelData_;
    platform::Engine engine_;
    platform::PhysicsWorld physics_;
    std::unique_ptr<platform::FolderLock> dataLock_;
    std::unique_ptr<platform::Presentation> presentation_;
    std::unique_ptr<hexfall::Replay> toWatch_;
    std::unique_ptr<hexfall::ReplayViewer> viewer_;
    int watchEndFrames_ = 0;
    const hexfall::DevPanel* panel_ = nullptr;
    double renderMs_ = 0;
    uint64_t openAt_ = 30;
    int panelSteps_ = 0;  // of the two that open the panel, those done
    uint64_t loadingFrames_ = 0;
    int exitCode_ = 0;
};

int RunGame(const hexfall::CommandLine& cl) {
    auto run = std::make_shared<GameRun>(cl);
    if (int code = run->Start(); code >= 0) return code;
    platform::RunMainLoop([run] { return run->Frame(); });
    hexfall::Leaderboard::StopActive();
    // A save that failed during the game gets one more try while the data folder is still ours.
    hexfall::RetryPendingSave();
    return run->exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace platform;
    using hexfall::CommandLine;
    SetAppName(hexfall::kAppName);
    SetGameDataVariable(hexfall::kDataVariable);
    hexfall::ParseResult parsed = hexfall::ParseCommandLine(argc, argv);
    if (!parsed.ok()) return Fail(parsed.error);
    const CommandLine& cl = parsed.commandLine;
    if (cl.panel == "list") {
        for (const hexfall::DevPanel& p : hexfall::DevPanels()) std::printf("  %-16s %s\n", p.name.c_str(), p.what.c_str());
        return 0;
    }
    if (cl.help) {
        std::fputs(hexfall::Usage().c_str(), stdout);
        return 0;
    }
    if (!cl.dataDir.empty()) SetDataFolder(cl.dataDir);
    if (cl.server) {
        std::string why;
        if (!hexfall::ServerAddress::Use(*cl.server, why)) return Fail("option '--server': " + why);
    } else {
        hexfall::ServerAddress::UsePreference();
    }
    hexfall::RunSettings::Current().noLevelUps = cl.noLevelUps;
    if (!cl.spells.empty()) {
        std::string why;
        std::vector<std::string> known;
        try {
            known = hexfall::SpellTemplateNames(ContentFile::Load("spell_templates.toml").root());
        } catch (const platform::ContentError& e) {
            // Broken content, not a bad flag: the same exit as the content check's.
            std::fprintf(stderr, "hexfall: %s\n", e.what());
            return 1;
        }
        if (!hexfall::RunSettings::ParseStartSpells(cl.spells, known, hexfall::RunSettings::Current().startSpells, why))
            return Fail("option '--spells': " + why);
    }
    if (!cl.rest.empty()) {
        const std::string& command = cl.rest[0];
        if (command == "save") return hexfall::RunSaveTool(cl.rest, std::cout, std::cerr);
        std::vector<std::string> args(cl.rest.begin() + 1, cl.rest.end());
        if (command == "run") {
            hexfall::RunOptions defaults;
            defaults.headless = cl.headless;
            if (cl.seed) defaults.seed = *cl.seed, defaults.seedGiven = true;
            return hexfall::RunCommand(args, defaults, std::cout, std::cerr);
        }
        if (command == "bench") return hexfall::BenchCommand(args, std::cout, std::cerr);
        if (command == "replay") return hexfall::ReplayCommand(args, std::cout, std::cerr);
        return Fail("unknown command '" + command + "'");
    }
    return RunGame(cl);
}
