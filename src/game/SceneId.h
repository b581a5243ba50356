#pragma once
// The game's scenes by name; each value is the scene's build number.
namespace hexfall {
enum SceneId : int { kMainMenuScene = 0, kGameScene = 1 };
}  // namespace hexfall
