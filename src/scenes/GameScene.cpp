#include "scenes/GameScene.h"
#include "platform/ui/ButtonControls.h"
#include <memory>
#include "game/MusicPlayer.h"
#include "game/RunSetup.h"
#include "scenes/SceneMusic.h"

namespace hexfall {

// In load steps: built during play, the scene comes over a few frames, none of them long.
void BuildGameScene(platform::Engine& engine) {
    // Before anything of the scene draws from it: every run starts its generator from a seed of
    // its own, so its replay can start it again (unseeded: one drawn from the game's generator).
    uint64_t seed = CurrentRunSetup().seed ? *CurrentRunSetup().seed
                                           : (uint64_t(engine.random().NextU32()) << 32) | engine.random().NextU32();
    SetRunSeed(seed);
    engine.random().Seed(seed);
    auto ctx = std::make_shared<GameSceneContext>(GameSceneContext{engine});
    TakeRunIntents(engine);
    engine.CreateObject("Music")->AddComponent<MusicPlayer>()->music = kGameMusic;
    engine.AddLoadStep([ctx] { BuildHeroAndHud(*ctx); });
    engine.AddLoadStep([ctx] { BuildEnemies(*ctx); });
    engine.AddLoadStep([ctx] { BuildSpells(*ctx); });
    engine.AddLoadStep([ctx] { BuildGameFrame(*ctx); });
    engine.AddLoadStep([ctx] { BuildHazards(*ctx); });
    engine.AddLoadStep([ctx] { StartGameScene(*ctx); });
}

// The run takes its input as intents, and keeps them: they are its replay.
void TakeRunIntents(platform::Engine& engine) {
    engine.intents().SetLive(true);
    engine.intents().StartRecording();
    platform::RouteControlsToButtons(engine);
}

void StartGameScene(GameSceneContext& ctx) {
    // Everything is in place: the hero comes on first, so its creation and first frame run
    // before those of the parts that depend on it.
    if (ctx.hero) ctx.hero->SetActive(true);
    for (auto* o : ctx.startAfterHero) o->SetActive(true);
    // The pools the parts fill before their first frame, a slice per step.
    for (auto& fill : ctx.poolFills) ctx.engine.AddLoadStep(std::move(fill));
    ctx.poolFills.clear();
}

}  // namespace hexfall
