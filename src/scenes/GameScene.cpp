#include "scenes/GameScene.h"

namespace hexfall {

void BuildGameScene(platform::Engine& engine) {
    GameSceneContext ctx{engine};
    BuildHeroAndHud(ctx);
    BuildEnemies(ctx);
    BuildSpells(ctx);
    BuildGameFrame(ctx);
    BuildHazards(ctx);
}

}  // namespace hexfall
