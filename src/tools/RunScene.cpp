/*
 * Builds the game scene in a fixed order: a save manager, the shop levels on it, the scene, then a
 * load step added last, because invulnerability is set on a player that must already exist. A
 * replay's header can supply the settings.
 */
#include "tools/RunScene.h"
#include "game/Player.h"
#include "meta/SaveManager.h"
#include "replay/Replay.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "tools/ReplayCapture.h"

namespace hexfall {

RunSceneSettings SceneOfReplay(const ReplayHeader& header) {
    RunSceneSettings settings;
    // Captures the header by copy, so the settings can outlive it.
    settings.shop = [header](SaveManager& save) { ApplyHeaderShop(header, save); };
    settings.invulnerable = header.invulnerable;
    return settings;
}

void BuildRunScene(platform::Engine& e, const RunSceneSettings& settings) {
    // A fresh one each time: the newest save manager replaces any other.
    SaveManager* save = CreateSaveManager(e, LoadShopPrices());
    if (settings.shop) settings.shop(*save);
    BuildGameScene(e);
    e.AddLoadStep([invulnerable = settings.invulnerable, onceBuilt = settings.onceBuilt] {
        if (Player* p = Player::Instance()) p->invulnerable = invulnerable;
        if (onceBuilt) onceBuilt();
    });
}

}  // namespace hexfall
