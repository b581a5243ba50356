// Stand-in for the level system until it lands: adds experience, never levels up.
#include "progression/LevelSystem.h"

namespace hexfall {

void LevelSystem::AddExperience(float amount) { _totalXP += amount * _experienceMultiplier; }
platform::Routine LevelSystem::LevelUp() { co_return; }
platform::Routine LevelSystem::ExpBarAnimation(float, float, float, float) { co_return; }
void LevelSystem::ResumeGame() {}
platform::Routine LevelSystem::ChangeTimeScale() { co_return; }
void LevelSystem::OnFirstFrame() {}

}  // namespace hexfall
