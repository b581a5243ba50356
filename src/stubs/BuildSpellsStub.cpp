/*
 * Empty spell builder: the scene context is left as it was.
 */
#include "scenes/GameScene.h"

namespace hexfall {
void BuildSpells(GameSceneContext&) {}
}  // namespace hexfall
