#pragma once
// Experience, levels and the level-up freeze with its resume ramp.
#include "platform/core/SceneSingleton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class LevelSystem : public platform::SceneSingleton<LevelSystem> {
public:
    static constexpr const char* kObjectName = "LevelSystem";
    platform::SceneObject* spellButtonsUI = nullptr;
    platform::Button* skillTreeButton = nullptr;
    int32_t currentLevel = 1;
    float _totalXP = 0;
    float _neededXP = 800;
    platform::Slider* _xpBar = nullptr;
    platform::TextLabel* _currentLevelText = nullptr;
    platform::SceneObject* _levelUpEffect = nullptr;
    platform::TextLabel* _levelTextOnUpgrade = nullptr;
    bool _levelUpping = false;
    bool maxLevel = false;
    float _experienceMultiplier = 1;

    void AddExperience(float amount);
    platform::Routine LevelUp();
    platform::Routine ExpBarAnimation(float percent, float speed, float currentXP, float targetXP);
    void ResumeGame();
    platform::Routine ChangeTimeScale();

    void OnFirstFrame() override;
};

}  // namespace hexfall
