/*
 * Empty hero and HUD builder: the scene context stays unchanged.
 */
#include "scenes/GameScene.h"

namespace hexfall {
void BuildHeroAndHud(GameSceneContext&) {}
}  // namespace hexfall
