#pragma once
// Build indices of the game's scenes.
namespace hexfall {
constexpr int kMainMenuScene = 0;
constexpr int kGameScene = 1;
}  // namespace hexfall
