#pragma once
// The game scene's first part, built as the game builds it, with the hero brought on as the
// game manager would. The save store starts empty unless a test stores a record first.
#include <cmath>
#include <functional>
#include "game/GameOverScreen.h"
#include "game/MovementJoystick.h"
#include "game/Player.h"
#include "game/PlayerHealth.h"
#include "game/TimerController.h"
#include "meta/SaveManager.h"
#include "meta/SaveStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "scenes/GameScene.h"

namespace hexfall::test {

constexpr float kFrame = 1.0f / 60;

// Objects carried across scene loads are destroyed before the engine goes, since this
// engine's teardown does not yet handle them itself.
inline void DropCarriedObjects(platform::Engine& engine) {
    if (auto* s = SaveManager::instance()) engine.Destroy(&s->object());
    engine.Step(0);
}

// This engine's routine table moves its entries when it grows, which breaks routines that
// are waiting at that moment (fixed on the core branch). Until that lands, tests make the
// table big enough up front.
struct SlotWarmer : platform::Behaviour {
    platform::Routine Idle() { co_await platform::WaitSeconds{1e9f}; }
};
inline void WarmRoutineSlots(platform::Engine& engine, int count = 256) {
    auto* o = engine.CreateObject("SlotWarmer");
    auto* w = o->AddComponent<SlotWarmer>();
    for (int i = 0; i < count; ++i) w->StartRoutine(w->Idle());
    w->StopAllRoutines();
    engine.Destroy(o);
}

inline void ResetGlobals() {
    EraseSave();
    platform::Log::Clear();
    platform::Input::Reset();
}

struct HeroRig {
    platform::Engine engine;
    GameSceneContext ctx{engine};

    // `beforeStart` sees the save manager before the hero's first frame reads it.
    explicit HeroRig(const std::function<void(SaveManager&)>& beforeStart = {}, bool wipeSave = true) {
        if (wipeSave) ResetGlobals();
        WarmRoutineSlots(engine);
        engine.random().Seed(12345);
        BuildHeroAndHud(ctx);
        if (beforeStart) beforeStart(*SaveManager::instance());
        ctx.hero->SetActive(true);
        engine.Step(kFrame);
    }

    ~HeroRig() { DropCarriedObjects(engine); }

    Player& player() { return *ctx.player; }
    SaveManager& save() { return *SaveManager::instance(); }
    GameOverScreen& screen() { return *GameOverScreen::Instance(); }
    TimerController& timer() { return *TimerController::Instance(); }
    MovementJoystick& joy() { return *MovementJoystick::Instance(); }
    void Run(float seconds, float dt = kFrame) {
        int frames = int(std::lround(double(seconds) / double(dt)));
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
};

}  // namespace hexfall::test
