#pragma once
// The game scene exactly as the game builds it, over a scratch data folder, with a player's
// input: SDL events through the router into the UI input, on a 1080 x 1920 output (canvas
// units are pixels there, y flipped).
#include <SDL2/SDL.h>
#include <cmath>
#include <gtest/gtest.h>
#include "game/GameManager.h"
#include "game/GameOverScreen.h"
#include "game/MovementJoystick.h"
#include "game/PauseMenu.h"
#include "game/Player.h"
#include "game/TimerController.h"
#include "platform/ads/SimulatedMediation.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEventRouter.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UIRect.h"
#include "progression/LevelSystem.h"
#include "scenes/GameScene.h"
#include "game/SceneId.h"
#include "support/TempDir.h"

namespace hexfall::test {

struct PlayerInput {
    platform::UIInput ui;
    platform::SdlEventRouter router{ui};
    static constexpr int kW = 1080, kH = 1920;

    explicit PlayerInput(platform::Engine& e) : ui(e) { ui.SetScreenSize(kW, kH); }

    void Send(const SDL_Event& e) { router.Handle(e, kW, kH); }
    void Mouse(Uint32 type, platform::Vec2 canvasPoint) {
        SDL_Event e{};
        e.type = type;
        int x = int(std::lround(canvasPoint.x)), y = int(std::lround(float(kH) - canvasPoint.y));
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Send(e);
    }
    void Key(Uint32 type, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        Send(e);
    }
    // Where an object sits on the canvas, as a fraction of its rectangle.
    platform::Vec2 PointOn(platform::SceneObject* o, platform::Vec2 at = {0.5f, 0.5f}) {
        ui.HitTest({0, 0});  // lays the canvases out
        auto* r = o->GetComponent<platform::UIRect>();
        return {r->rectMin.x + r->rectSize.x * at.x, r->rectMin.y + r->rectSize.y * at.y};
    }
};

struct GameSceneRig {
    static constexpr float kFrame = 1.0f / 60;
    testing_support::TempDir dir;
    platform::Engine engine;
    platform::PhysicsWorld physics{engine};
    PlayerInput input{engine};

    GameSceneRig() {
        platform::SetDataFolder(dir.path());
        engine.RegisterScene(kMainMenuScene, [](platform::Engine& e) { e.CreateObject("MenuMarker"); });
        engine.RegisterScene(kGameScene, BuildGameScene);
        engine.LoadSceneNow(kGameScene);
        Frame();
    }
    ~GameSceneRig() { platform::SetDataFolder(""); }

    // One frame, with `events` delivered before it as the window's event pump does.
    template <class F>
    void Frame(F events) {
        platform::Input::BeginFrame();
        events();
        engine.Step(kFrame);
    }
    void Frame() {
        Frame([] {});
    }
    void Run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) Frame();
    }
    // A tap on the middle of an object: press and release in one frame.
    void Tap(platform::SceneObject* o) {
        platform::Vec2 p = input.PointOn(o);
        Frame([&] {
            input.Mouse(SDL_MOUSEBUTTONDOWN, p);
            input.Mouse(SDL_MOUSEBUTTONUP, p);
        });
    }
    void PressKey(SDL_Scancode sc) {
        Frame([&] {
            input.Key(SDL_KEYDOWN, sc);
            input.Key(SDL_KEYUP, sc);
        });
    }

    platform::SceneObject* Named(const char* name) { return engine.Find(name); }
    PauseMenu& pause() { return *engine.FindObjectOfType<PauseMenu>(true); }
    LevelSystem& levels() { return *LevelSystem::Instance(); }
    Player& player() { return *Player::Instance(); }
    GameManager& gm() { return *GameManager::instance(); }
    GameOverScreen& screen() { return *GameOverScreen::Instance(); }
    TimerController& timer() { return *TimerController::Instance(); }
    MovementJoystick& joy() { return *MovementJoystick::Instance(); }
    platform::SimulatedMediation& sdk() { return *engine.FindObjectOfType<platform::SimulatedMediation>(true); }

    // Enough experience for a level-up, then the half-second freeze until the panel is up.
    void LevelUpNow() {
        levels().AddExperience(levels().neededXP - levels().totalXP);
        Run(0.6f);
    }
    // The hero falls (with a revive left: the revive offer).
    void HeroFalls() { player().PlayerTakeDamage(player().playerHealth + 1000); }
};

}  // namespace hexfall::test
