/*
 * Gathers experience until it reaches a threshold, then runs a level-up that holds the game until
 * ResumeGame lets it climb back to full speed.
 */
#pragma once
// Experience, levels, and the level-up's hold on the game from its burst to the card pick.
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
    float totalXP = 0;
    // Grows by a tenth per level: 800, 880, 968. LevelUp subtracts the old value from totalXP, so
    // a surplus carries over.
    float neededXP = 800;
    platform::Slider* xpBar = nullptr;
    platform::TextLabel* currentLevelText = nullptr;
    platform::SceneObject* levelUpEffect = nullptr;
    platform::TextLabel* levelTextOnUpgrade = nullptr;
    // Set while a level-up runs, until the ramp ends; gains meanwhile add up without starting
    // another.
    bool levelUpping = false;
    bool maxLevel = false;
    float experienceMultiplier = 1;

    void AddExperience(float amount);
    platform::Routine LevelUp();
    platform::Routine ExpBarAnimation(float percent, float speed, float currentXP, float targetXP);
    void UpgradePopUpOpens();
    void ResumeGame();
    platform::Routine UntilFullSpeed();

    void OnFirstFrame() override;

private:
    static bool HeroDown();
};

}  // namespace hexfall
