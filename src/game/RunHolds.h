#pragma once
// The names of the holds that stop a run (the engine has its own for the app in the background
// and a scene loading; the ad service names the advertisement's). The debug overlay shows them.
namespace hexfall::holds {

inline constexpr const char* kPause = "pause";
inline constexpr const char* kSkillTree = "skill tree";
inline constexpr const char* kLevelUp = "level-up";
inline constexpr const char* kUpgradePopUp = "upgrade pop-up";
inline constexpr const char* kReviveOffer = "revive offer";
inline constexpr const char* kGameOver = "game over";

}  // namespace hexfall::holds
