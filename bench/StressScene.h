#pragma once
// The game scene under stress for benchmarks: the stress driver's crowd around an invulnerable
// hero, set up in the scene's last load step.
#include "game/Player.h"
#include "game/SceneId.h"
#include "meta/SaveManager.h"
#include "platform/core/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "tools/StressDriver.h"

namespace hexfall {

inline void RegisterStressScene(platform::Engine& engine, StressDriver& stress) {
    engine.RegisterScene(kGameScene, [&stress](platform::Engine& e) {
        if (!SaveManager::instance()) CreateSaveManager(e, LoadShopPrices());
        BuildGameScene(e);
        e.AddLoadStep([&stress] {
            if (Player* p = Player::Instance()) p->invulnerable = true;
            stress.Prepare();
        });
    });
}

}  // namespace hexfall
