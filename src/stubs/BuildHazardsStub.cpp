/*
 * Empty hazard builder: the scene context is left as it was.
 */
#include "scenes/GameScene.h"

namespace hexfall {
void BuildHazards(GameSceneContext&) {}
}  // namespace hexfall
