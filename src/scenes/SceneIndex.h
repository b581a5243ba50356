#pragma once
// Build indices of the game's scenes, and their music.
namespace hexfall {
constexpr int kMainMenuScene = 0;
constexpr int kGameScene = 1;
// The music pattern of each (content/music.toml).
constexpr const char* kMainMenuMusic = "menu";
constexpr const char* kGameMusic = "battle";
}  // namespace hexfall
