#pragma once
// Ends a run: the revive offer with its nine-second countdown, then the game-over panel with
// score, best time and gold, which is paid and saved.
#include <string>
#include <utility>
#include <vector>
#include "platform/core/Random.h"
#include "platform/core/SceneSingleton.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class UIRect;
}

namespace hexfall {

class TimerController;
class SaveManager;

class GameOverScreen : public platform::SceneSingleton<GameOverScreen> {
public:
    static constexpr const char* kObjectName = "GameOverScreen";
    platform::SceneObject* GameOverScreenObj = nullptr;
    platform::SceneObject* ReviveUI = nullptr;
    platform::TextLabel* scoreText = nullptr;
    platform::TextLabel* bestScoreText = nullptr;
    platform::TextLabel* rewardText = nullptr;
    platform::TextLabel* counDownText = nullptr;
    // The run summary: "NEW BEST!" in place of the best time's caption, a line of tallies,
    // and the spells that dealt the most damage.
    static constexpr int kDamageLines = 6;
    static constexpr float kDamageLineStep = 56;
    struct DamageLine {
        platform::SceneObject* row = nullptr;
        platform::TextLabel* name = nullptr;
        platform::TextLabel* value = nullptr;
    };
    platform::SceneObject* panel = nullptr;
    platform::TextLabel* bestCaptionText = nullptr;
    platform::TextLabel* summaryText = nullptr;
    platform::SceneObject* damageCaption = nullptr;
    platform::SceneObject* goldRow = nullptr;
    // From the best time's line to the summary's: what the rows under it move up by when a
    // first run has no best time to show.
    static constexpr float kBestTimeLineStep = 95;
    std::vector<DamageLine> damageLines;
    float resultGold = 0;
    // The payout's random spread, drawn once when the run begins: the HUD shows what the run
    // would pay now, and game over pays exactly that.
    float payoutFactor = 1;
    int32_t countDown = 9;
    std::string finalTextBestScore;
    platform::RoutineHandle CountDownRoutine;
    float goldMultiplier = 1;
    TimerController* timerControllerRef = nullptr;
    SaveManager* saveManagerRef = nullptr;
    platform::SceneObject* UICanvasObj = nullptr;
    // The game-over panel has paid this run; only a scene load leaves it.
    bool runEnded = false;

    void ShowReviveUI();
    void ShowGameOverUI();
    void StopCountDown();
    void ShowBestTime(float runTime, float bestBefore);
    void ShowSummary();
    void RestartGame();
    void QuitGame();
    float CalculateReward();
    // Gold a run of `seconds` pays: the seconds times the spread and the gold multiplier, cut
    // towards zero.
    int32_t GoldFor(float seconds) const;
    // The spread, from [0.88, 1.12], drawn from a branch of the shared generator so that the
    // game's own sequence of draws stays as it is.
    static float DrawPayoutFactor(const platform::RandomGenerator& shared);
    std::string CalculateBestTime(float timeToDisplay);
    platform::Routine CountDown();
    // "12.3k": short enough for a line of the panel.
    static std::string ShortNumber(double value);

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    float RecordDailyAttempt(float runTime);
    // The summary, gold and damage rows at their authored heights.
    std::vector<std::pair<platform::UIRect*, float>> rowsBelowBestTime_;
};

}  // namespace hexfall
