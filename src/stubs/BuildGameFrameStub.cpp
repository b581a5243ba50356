#include "scenes/GameScene.h"

namespace hexfall {
void BuildGameFrame(GameSceneContext&) {}
}  // namespace hexfall
