#pragma once
// The music pattern each scene plays (content/music.toml).
namespace hexfall {
constexpr const char* kMainMenuMusic = "menu";
constexpr const char* kGameMusic = "battle";
}  // namespace hexfall
