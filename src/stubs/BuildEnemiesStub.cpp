/*
 * Empty enemy builder: the scene context is left as it was.
 */
#include "scenes/GameScene.h"

namespace hexfall {
void BuildEnemies(GameSceneContext&) {}
}  // namespace hexfall
