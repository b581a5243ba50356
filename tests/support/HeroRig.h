#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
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
constexpr float kRigMaxHealth = 100;


inline void ResetGlobals() {
    // ctest runs tests in parallel processes: each gets its own save folder.
    std::string folder = ::testing::TempDir() + "/hexfall-save-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    SetSaveFolder(folder);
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

        engine.random().Seed(12345);
        TakeRunIntents(engine);
        BuildHeroAndHud(ctx);
        // A fixed base health, whatever the authored balance: the cases read in round numbers.
        ctx.player->playerMaxHealth = kRigMaxHealth;
        if (beforeStart) beforeStart(*SaveManager::instance());
        ctx.hero->SetActive(true);
        engine.Step(kFrame);
    }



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
