/*
 * Loads the game scene into an engine that tests step by hand. FrameRig resets the process-wide
 * state, registers the scenes and loads the game scene, which runs BuildFrameScene; tests then act
 * through the accessors and pass time with Run or Press. The constructor steps no frame, so the
 * hero is still inactive until a test's first step. The managers are reached through static
 * instances, so use one rig at a time.
 */
#pragma once
// The game scene's frame as the game builds it, over a small stand-in for the hero part: a
// hero (built inactive), the control and pop-up canvases, and the game-over screen with its
// revive offer at child index 1. The simulated mediation is made quick and reliable.
#include <cmath>
#include "ads/AdManager.h"
#include "game/GameManager.h"
#include "game/GameOverScreen.h"
#include "game/PauseMenu.h"
#include "game/Player.h"
#include "meta/SaveManager.h"
#include "platform/ads/Reachability.h"
#include "platform/ads/SimulatedMediation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "game/SceneId.h"
#include "support/TempDir.h"

namespace hexfall::test {

constexpr float kFrame = 1.0f / 60;
constexpr int kEnemyLayer = 8;

inline void BuildFrameScene(platform::Engine& e) {
    platform::LayerMask::DefineLayer(kEnemyLayer, "Enemy");
    // A save manager that already exists is kept, so loading the scene again does not add a
    // second.
    if (!SaveManager::instance()) CreateSaveManager(e, SaveDefaults{});
    TakeRunIntents(e);
    GameSceneContext ctx{e};
    ctx.hero = e.CreateObject("Hero");
    ctx.hero->tag = "Player";
    ctx.hero->SetActive(false);
    ctx.player = ctx.hero->AddComponent<Player>();
    // Away from the origin, so a test comparing something's position with the hero's cannot pass
    // on an object left at zero.
    ctx.hero->SetPosition({10, 5, 0});
    ctx.controlCanvas = e.CreateObject("ControlCanvas");
    ctx.controlCanvas->AddComponent<platform::Canvas>();
    ctx.popupCanvas = e.CreateObject("PopupCanvas");
    ctx.popupCanvas->AddComponent<platform::Canvas>()->sortOrder = 10;
    auto* screenObj = e.CreateObject(GameOverScreen::kObjectName, ctx.popupCanvas);
    auto* screen = screenObj->AddComponent<GameOverScreen>();
    // Creation order matters: the panel becomes child 0 and ReviveUI child 1.
    screen->GameOverScreenObj = e.CreateObject("GameOverPanel", screenObj);
    screen->ReviveUI = e.CreateObject("ReviveUI", screenObj);
    screen->GameOverScreenObj->SetActive(false);
    screen->ReviveUI->SetActive(false);
    screen->UICanvasObj = ctx.controlCanvas;
    BuildGameFrame(ctx);
    // Quick, reliable advertisements; still in real time.
    platform::SimulatedAdSettings s;
    s.initializeDelay = 0;
    s.loadDelay = 0.1f;
    s.failRate = 0;
    // Has to follow BuildGameFrame, as the mediation is looked up in the finished scene and used
    // without a null check.
    e.FindObjectOfType<platform::SimulatedMediation>(true)->Configure(s);
}

struct FrameRig {
    // Members are destroyed in reverse: physics before the engine it refers to, and the folder
    // last.
    testing_support::TempDir dir;
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};

    FrameRig() {
        // Set before the scene loads, because building it can create the save manager, whose files
        // belong in this rig's own folder.
        platform::SetDataFolder(dir.path());
        platform::Log::Clear();
        platform::Input::Reset();
        PauseMenu::GameIsPaused = false;
        engine.RegisterScene(kMainMenuScene, [](platform::Engine& e) { e.CreateObject("MenuMarker"); });
        engine.RegisterScene(kGameScene, BuildFrameScene);
        engine.LoadSceneNow(kGameScene);
    }
    ~FrameRig() { platform::SetDataFolder(""); }

    GameManager& gm() { return *GameManager::instance(); }
    Player& player() { return *Player::Instance(); }
    SaveManager& save() { return *SaveManager::instance(); }
    GameOverScreen& screen() { return *GameOverScreen::Instance(); }
    PauseMenu& pause() { return *engine.FindObjectOfType<PauseMenu>(true); }
    platform::SimulatedMediation& sdk() { return *engine.FindObjectOfType<platform::SimulatedMediation>(true); }
    platform::SceneObject* hero() { return gm().playerRef; }

    // Rounds to the nearest frame, since the division may land just under a whole number: 0.95 s
    // gives 57 frames. Less than half a frame gives none.
    void Run(float seconds) {
        int frames = int(std::lround(double(seconds) / double(kFrame)));
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    // The step sees the pointer down only; the release is fed after it. A tap with both in one
    // frame has to be fed by hand.
    void Press() {
        platform::Input::BeginFrame();
        platform::Input::FeedPointerDown({100, 100});
        engine.Step(kFrame);
        platform::Input::FeedPointerUp({100, 100});
        platform::Input::BeginFrame();
    }
    // The hero falls: what the hero and the revive offer do, with a revive left.
    void HeroDown() {
        // Touches neither health nor ownRevive; a test that depends on them sets them first.
        hero()->SetActive(false);
        screen().ShowReviveUI();
    }
};

}  // namespace hexfall::test
