/*
 * Five empty scene builders in one place; each leaves the context unchanged.
 */
#include "scenes/GameScene.h"

namespace hexfall {
void BuildHeroAndHud(GameSceneContext&) {}
void BuildEnemies(GameSceneContext&) {}
void BuildSpells(GameSceneContext&) {}
void BuildGameFrame(GameSceneContext&) {}
void BuildHazards(GameSceneContext&) {}
}  // namespace hexfall
