// The game, and its command-line tools.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include "app/CommandLine.h"
#include "app/AppName.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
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
#include "tools/RunCommand.h"
#include "tools/SaveTool.h"
#include "meta/SaveStore.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Preferences.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "hexfall: %s\n\n%s", message.c_str(), hexfall::Usage().c_str());
    return 2;
}

// The game itself: a window (or headless), the main menu first, the game scene on Play.
int RunGame(const hexfall::CommandLine& cl) {
    using namespace platform;
    Engine engine;
    PhysicsWorld physics(engine);
    uint64_t seed = cl.seed ? *cl.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    engine.random().Seed(seed);
    Log::Debug("seed " + std::to_string(seed));  // so a run can be repeated

    try {
        hexfall::CheckGameContent();
    } catch (const ContentError& e) {
        std::fprintf(stderr, "hexfall: %s\n", e.what());
        return 1;
    }

    const hexfall::DevPanel* panel = nullptr;
    if (!cl.panel.empty()) {
        panel = hexfall::FindDevPanel(cl.panel);
        if (!panel) return Fail("unknown panel '" + cl.panel + "' (--panel list names them)");
        hexfall::PrepareDevPanel(*panel);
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
    for (const auto& f : platform::RemoveStaleTemporaries(platform::Preferences::DefaultPath()))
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
        config.screenshotFrame = panel ? panelFrames.shotAt : cl.frames ? uint64_t(*cl.frames) : 1;
    }
    Presentation presentation(engine, config);
    double renderMs = 0;
    engine.onRender = [&] {
        auto t0 = std::chrono::steady_clock::now();
        presentation.Render();
        renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    if (!cl.headless) hexfall::DebugOverlay::Create(engine);

    engine.RegisterScene(hexfall::kMainMenuScene, hexfall::BuildMainMenuScene);
    engine.RegisterScene(hexfall::kGameScene, hexfall::BuildGameScene);
    try {
        bool inGame = cl.startInGame || (panel && panel->inGame);
        engine.LoadSceneNow(inGame ? hexfall::kGameScene : hexfall::kMainMenuScene);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "hexfall: %s\n", e.what());
        return 1;
    }

    // The panel opens a little before the picture, so its opening has played out.
    const uint64_t openAt = panelFrames.openAt;
    uint64_t frames = 0;
    while (!engine.quitRequested && presentation.PumpEvents()) {
        float dt = presentation.FrameDelta(engine.targetFrameRate);
        try {
            if (!presentation.paused()) {
                renderMs = 0;
                auto t0 = std::chrono::steady_clock::now();
                engine.Step(dt);
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                hexfall::DebugOverlay::Report(ms, ms - renderMs);
            }
        } catch (const ContentError& e) {
            // A scene loaded later found a broken content file: say which, and stop cleanly.
            std::fprintf(stderr, "hexfall: %s\n", e.what());
            return 1;
        }
        ++frames;
        bool opening = panel && (frames == openAt || frames == openAt + 30);
        if (opening && !hexfall::OpenDevPanel(engine, *panel, frames == openAt ? 0 : 1))
            std::fprintf(stderr, "hexfall: panel '%s' could not be opened in this scene\n", panel->name.c_str());
        if (presentation.screenshotDone()) break;
        if (cl.frames && frames >= uint64_t(*cl.frames)) break;
    }
    if (!cl.screenshot.empty() && (!presentation.screenshotDone() || presentation.screenshotFailed())) {
        std::fprintf(stderr, "hexfall: option '--screenshot': %s '%s'\n",
                     presentation.screenshotFailed() ? "could not write" : "the game ended before taking", cl.screenshot.c_str());
        return 1;
    }
    return 0;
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
    hexfall::RunSettings::Current().noLevelUps = cl.noLevelUps;
    if (!cl.spells.empty()) {
        std::string why;
        std::vector<std::string> known;
        try {
            known = hexfall::SpellTemplateNames(ContentFile::Load("spell_templates.toml").root());
        } catch (const platform::ContentError& e) {
            return Fail(e.what());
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
            if (cl.seed) defaults.seed = *cl.seed;
            return hexfall::RunCommand(args, defaults, std::cout, std::cerr);
        }
        if (command == "bench") return hexfall::BenchCommand(args, std::cout, std::cerr);
        return Fail("unknown command '" + command + "'");
    }
    return RunGame(cl);
}
