#include "progression/LevelSystem.h"
#include "game/GameSounds.h"
#include "game/HeroLevel.h"
#include <algorithm>
#include "meta/SaveManager.h"
#include "game/RunEvents.h"
#include "game/RunHolds.h"
#include "game/RunStats.h"

namespace hexfall {

using platform::Time;

namespace {
// The enemies reach the level system through HeroLevel: installed once, when this file is
// linked in (it always is where enemies die: every scene with enemies has a level system).
const bool kHeroLevelInstalled = [] {
    HeroLevel::Install([] { return LevelSystem::Instance()->currentLevel; },
                       [](float amount) { LevelSystem::Instance()->AddExperience(amount); });
    return true;
}();
}  // namespace

void LevelSystem::OnFirstFrame() {
    neededXP = 800;
    SaveManager* save = SaveManager::instance();
    experienceMultiplier = (save ? save->Exp() : 0.0f) + 1.0f;
    if (xpBar) xpBar->SetMaxValue(neededXP);
    if (currentLevelText) currentLevelText->text = std::to_string(currentLevel);
    AddExperience(0);
}

void LevelSystem::AddExperience(float amount) {
    if (maxLevel) {
        if (xpBar) xpBar->SetValue(0);
        return;
    }
    totalXP += experienceMultiplier * amount;
    // One level-up per gain; a gain worth more waits for the next gain after the ramp.
    if (totalXP >= neededXP && !levelUpping) StartRoutine(LevelUp());
    float from = xpBar ? xpBar->value() : 0.0f;
    StartRoutine(ExpBarAnimation(0, 3, from, totalXP));
}

// The level-up comes to a game in play. A hero who is down (the kill and the fatal hit fell in
// one step) gets it once revived and back in play, burst and all; a run that ends drops it. A
// pause during the burst holds the game as well: the panel opens under it.
platform::Routine LevelSystem::LevelUp() {
    platform::Holds& holds = Time::holds();
    levelUpping = true;
    for (;;) {
        while (holds.AnyHeld()) {
            if (holds.IsHeld(holds::kGameOver)) {
                levelUpping = false;
                co_return;
            }
            co_await platform::NextFrame{};
        }
        if (levelUpEffect) levelUpEffect->SetActive(true);
        holds.Take(holds::kLevelUp);
        co_await platform::WaitRealSeconds{0.5f};
        if (!HeroDown()) break;
        if (levelUpEffect) levelUpEffect->SetActive(false);
        holds.Release(holds::kLevelUp);
    }
    currentLevel += 1;
    RunEvents::LevelUp(currentLevel);
    RunStats::LevelUp();
    GameSounds::Play("level_up");
    totalXP -= neededXP;
    if (currentLevelText) currentLevelText->text = std::to_string(currentLevel);
    if (levelTextOnUpgrade) levelTextOnUpgrade->text = "YOU ARE LEVEL " + std::to_string(currentLevel);
    if (spellButtonsUI) spellButtonsUI->SetActive(true);
    neededXP *= 1.1f;
    if (xpBar) {
        xpBar->SetMaxValue(neededXP);
        xpBar->SetValue(0);
        xpBar->SetValue(totalXP);
    }
    if (levelUpEffect) levelUpEffect->SetActive(false);
}

platform::Routine LevelSystem::ExpBarAnimation(float percent, float speed, float currentXP, float targetXP) {
    while (percent < 1) {
        percent += Time::deltaTime() * speed;
        float t = std::clamp(percent, 0.0f, 1.0f);
        if (xpBar) xpBar->SetValue(currentXP + (targetXP - currentXP) * t);
        co_await platform::NextFrame{};
    }
}

bool LevelSystem::HeroDown() {
    const platform::Holds& holds = Time::holds();
    return holds.IsHeld(holds::kReviveOffer) || holds.IsHeld(holds::kGameOver);
}

// A card for an owned spell opens the upgrade pop-up: the game stays held until its choice.
void LevelSystem::UpgradePopUpOpens() {
    Time::holds().Take(holds::kUpgradePopUp);
    Time::holds().Release(holds::kLevelUp);
}

// The choice is made: the holds go and the game climbs back to full speed.
void LevelSystem::ResumeGame() {
    platform::Holds& holds = Time::holds();
    holds.Release(holds::kLevelUp);
    holds.Release(holds::kUpgradePopUp);
    holds.StartRamp();
    StartRoutine(UntilFullSpeed());
}

// No further level-up, and no skill tree, before the climb has ended.
platform::Routine LevelSystem::UntilFullSpeed() {
    if (skillTreeButton) skillTreeButton->interactable = false;
    while (Time::holds().ramping()) co_await platform::NextFrame{};
    levelUpping = false;
    if (skillTreeButton) skillTreeButton->interactable = true;
}

}  // namespace hexfall
