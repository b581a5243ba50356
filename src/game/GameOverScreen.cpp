#include "game/GameOverScreen.h"
#include <algorithm>
#include "platform/core/Math.h"
#include "game/GameSounds.h"
#include "ads/AdManager.h"
#include <cmath>
#include <limits>
#include <string>
#include "game/TimerController.h"
#include "game/RunEvents.h"
#include "meta/SaveManager.h"
#include "platform/core/Random.h"
#include "platform/core/TextFormat.h"
#include "game/SceneId.h"

namespace hexfall {

void GameOverScreen::OnCreate() {
    if (!instance || instance->object().destroyed()) instance = this;
    timerControllerRef = TimerController::Instance();
    saveManagerRef = SaveManager::instance();
}

void GameOverScreen::OnFirstFrame() {
    saveManagerRef = SaveManager::instance();
    goldMultiplier = (saveManagerRef ? saveManagerRef->GoldIncome() : 0.0f) + 1;
}

void GameOverScreen::ShowReviveUI() {
    if (UICanvasObj) UICanvasObj->SetActive(false);
    if (GameOverScreenObj) GameOverScreenObj->SetActive(false);
    if (ReviveUI) ReviveUI->SetActive(true);
    RunEvents::ReviveOffer();
    countDown = 9;
    if (counDownText) counDownText->text = std::to_string(countDown);
    CountDownRoutine = StartRoutine(CountDown());
}

// Real seconds: the game is frozen while the offer is up. A rewarded advertisement (the
// revive's own) holds the count: a second in which one was on screen does not count, and the
// next starts when it has gone.
platform::Routine GameOverScreen::CountDown() {
    while (countDown > 0) {
        AdManager* ads = AdManager::instance();
        const uint32_t shownBefore = ads ? ads->RewardedAdsShown() : 0;
        co_await platform::WaitRealSeconds{1.0f};
        ads = AdManager::instance();
        if (ads && (ads->RewardedAdShowing() || ads->RewardedAdsShown() != shownBefore)) {
            while (ads == AdManager::instance() && ads->RewardedAdShowing()) co_await platform::NextFrame{};
            continue;
        }
        countDown -= 1;
        if (counDownText) counDownText->text = std::to_string(countDown);
        if (countDown == 0) ShowGameOverUI();
    }
}

void GameOverScreen::ShowGameOverUI() {
    if (runEnded) return;  // paid once
    runEnded = true;
    float raw = CalculateReward();
    // Cut towards zero; a reward beyond the int range would only come from a broken clock.
    int32_t reward = raw >= float(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                     : raw <= float(std::numeric_limits<int32_t>::min()) ? std::numeric_limits<int32_t>::min()
                                                                        : int32_t(raw);
    StopCountDown();
    if (UICanvasObj) UICanvasObj->SetActive(false);
    if (ReviveUI) ReviveUI->SetActive(false);
    if (GameOverScreenObj) GameOverScreenObj->SetActive(true);
    TimerController* timer = timerControllerRef ? timerControllerRef : TimerController::Instance();
    if (scoreText) scoreText->text = timer->finalTextScore;
    if (rewardText) rewardText->text = std::to_string(reward);
    RunEvents::GameOver(timer->timeDuration, reward);
    GameSounds::Play("game_over");
    SaveManager* save = saveManagerRef ? saveManagerRef : SaveManager::instance();
    if (!save) return;
    // The best time before this run; a new best is recorded after.
    if (bestScoreText) bestScoreText->text = CalculateBestTime(save->bestScore);
    // Gold near the top sticks there; a wrap would take it all away.
    save->totalGold = std::max(0, platform::SaturatingAdd(save->totalGold, reward));
    if (timer->timeDuration > save->bestScore) save->bestScore = timer->timeDuration;
    save->Save();
}

void GameOverScreen::StopCountDown() {
    if (CountDownRoutine) StopRoutine(CountDownRoutine);
}

void GameOverScreen::RestartGame() { object().engine().LoadSceneAsync(kGameScene); }

void GameOverScreen::QuitGame() { object().engine().LoadSceneAsync(kMainMenuScene); }

float GameOverScreen::CalculateReward() {
    TimerController* timer = timerControllerRef ? timerControllerRef : TimerController::Instance();
    float t = timer->timeDuration;
    float r = platform::Random::Range(t * 0.88f, t * 1.12f);
    resultGold = r * goldMultiplier;
    return resultGold;
}

std::string GameOverScreen::CalculateBestTime(float timeToDisplay) {
    float m = std::floor(timeToDisplay / 60.0f);
    float s = std::floor(std::fmod(timeToDisplay, 60.0f));
    finalTextBestScore = platform::FormatTwoDigits(m) + ":" + platform::FormatTwoDigits(s);
    return finalTextBestScore;
}

}  // namespace hexfall
