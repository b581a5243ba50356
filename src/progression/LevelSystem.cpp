#include "progression/LevelSystem.h"
#include "game/GameSounds.h"
#include "game/HeroLevel.h"
#include <algorithm>
#include "meta/SaveManager.h"
#include "game/RunEvents.h"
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

platform::Routine LevelSystem::LevelUp() {
    if (levelUpEffect) levelUpEffect->SetActive(true);
    levelUpping = true;
    Time::SetTimeScale(0);
    co_await platform::WaitRealSeconds{0.5f};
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

void LevelSystem::ResumeGame() { StartRoutine(ChangeTimeScale()); }

platform::Routine LevelSystem::ChangeTimeScale() {
    if (skillTreeButton) skillTreeButton->interactable = false;
    platform::Engine& engine = platform::Engine::Current();
    const double endTime = engine.realtimeSinceStartup() + 1.0;
    // Fifty steps of 0.02 stay just below 1 in single precision, so the scale touches 1.02
    // for one frame before the snap.
    bool takenOver = false;
    while (engine.realtimeSinceStartup() < endTime && engine.timeScale() <= 1.0f) {
        engine.SetTimeScale(engine.timeScale() + 0.02f);
        const uint64_t ours = engine.timeScaleWrites();
        co_await platform::NextFrame{};
        // A pause, the skill tree, a death or another level-up set the clock meanwhile: theirs
        // wins, the ramp ends where it is.
        if (engine.timeScaleWrites() != ours) {
            takenOver = true;
            break;
        }
    }
    if (!takenOver) engine.SetTimeScale(1);
    levelUpping = false;
    if (skillTreeButton) skillTreeButton->interactable = true;
}

}  // namespace hexfall
