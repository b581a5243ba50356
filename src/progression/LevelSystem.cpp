#include "progression/LevelSystem.h"
#include "game/GameSounds.h"
#include <algorithm>
#include "meta/SaveManager.h"
#include "game/RunEvents.h"

namespace hexfall {

using platform::Time;

void LevelSystem::OnFirstFrame() {
    _neededXP = 800;
    SaveManager* save = SaveManager::instance();
    _experienceMultiplier = (save ? save->Exp() : 0.0f) + 1.0f;
    if (_xpBar) _xpBar->SetMaxValue(_neededXP);
    if (_currentLevelText) _currentLevelText->text = std::to_string(currentLevel);
    AddExperience(0);
}

void LevelSystem::AddExperience(float amount) {
    if (maxLevel) {
        if (_xpBar) _xpBar->SetValue(0);
        return;
    }
    _totalXP += _experienceMultiplier * amount;
    // One level-up per gain; a gain worth more waits for the next gain after the ramp.
    if (_totalXP >= _neededXP && !_levelUpping) StartRoutine(LevelUp());
    float from = _xpBar ? _xpBar->value() : 0.0f;
    StartRoutine(ExpBarAnimation(0, 3, from, _totalXP));
}

platform::Routine LevelSystem::LevelUp() {
    if (_levelUpEffect) _levelUpEffect->SetActive(true);
    _levelUpping = true;
    Time::SetTimeScale(0);
    co_await platform::WaitRealSeconds{0.5f};
    currentLevel += 1;
    RunEvents::LevelUp(currentLevel);
    GameSounds::Play("level_up");
    _totalXP -= _neededXP;
    if (_currentLevelText) _currentLevelText->text = std::to_string(currentLevel);
    if (_levelTextOnUpgrade) _levelTextOnUpgrade->text = "YOU ARE LEVEL " + std::to_string(currentLevel);
    if (spellButtonsUI) spellButtonsUI->SetActive(true);
    _neededXP *= 1.1f;
    if (_xpBar) {
        _xpBar->SetMaxValue(_neededXP);
        _xpBar->SetValue(0);
        _xpBar->SetValue(_totalXP);
    }
    if (_levelUpEffect) _levelUpEffect->SetActive(false);
}

platform::Routine LevelSystem::ExpBarAnimation(float percent, float speed, float currentXP, float targetXP) {
    while (percent < 1) {
        percent += Time::deltaTime() * speed;
        float t = std::clamp(percent, 0.0f, 1.0f);
        if (_xpBar) _xpBar->SetValue(currentXP + (targetXP - currentXP) * t);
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
    _levelUpping = false;
    if (skillTreeButton) skillTreeButton->interactable = true;
}

}  // namespace hexfall
