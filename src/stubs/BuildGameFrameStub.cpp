// Stand-in until the game frame lands: a game manager that brings the hero on.
#include "game/GameManager.h"
#include "scenes/GameScene.h"

namespace hexfall {
void BuildGameFrame(GameSceneContext& ctx) {
    auto* o = ctx.engine.CreateObject("GameManager");
    o->SetActive(false);
    auto* gm = o->AddComponent<GameManager>();
    gm->playerRef = ctx.hero;
    o->SetActive(true);
}
}  // namespace hexfall
