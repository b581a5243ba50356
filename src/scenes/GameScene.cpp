#include "scenes/GameScene.h"
#include "game/MusicPlayer.h"
#include "scenes/SceneMusic.h"

namespace hexfall {

void BuildGameScene(platform::Engine& engine) {
    GameSceneContext ctx{engine};
    engine.CreateObject("Music")->AddComponent<MusicPlayer>()->music = kGameMusic;
    BuildHeroAndHud(ctx);
    BuildEnemies(ctx);
    BuildSpells(ctx);
    BuildGameFrame(ctx);
    BuildHazards(ctx);
    // Everything is in place: the hero comes on first, so its creation and first frame run
    // before those of the parts that depend on it.
    if (ctx.hero) ctx.hero->SetActive(true);
    for (auto* o : ctx.startAfterHero) o->SetActive(true);
}

}  // namespace hexfall
