#include "game/GameOverScreen.h"
#include "game/RunEnd.h"
#include <algorithm>
#include "platform/core/Math.h"
#include "game/GameSounds.h"
#include <cmath>
#include <limits>
#include <string>
#include "game/TimerController.h"
#include "game/RunEvents.h"
#include "game/RunHolds.h"
#include "game/RunSetup.h"
#include "meta/DailyRecords.h"
#include "platform/core/Log.h"
#include "game/RunStats.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "game/HeroLevel.h"
#include <fmt/format.h>
#include "meta/SaveManager.h"
#include "platform/core/Random.h"
#include "platform/core/TextFormat.h"
#include "game/SceneId.h"

namespace hexfall {

void GameOverScreen::OnCreate() {
    if (!instance || instance->object().destroyed()) instance = this;
    timerControllerRef = TimerController::Instance();
    saveManagerRef = SaveManager::instance();
    payoutFactor = DrawPayoutFactor(object().engine().random());
}

void GameOverScreen::OnFirstFrame() {
    // Looked up again because the save manager may have registered after OnCreate ran.
    saveManagerRef = SaveManager::instance();
    // GoldIncome is the share added on top of the base: 0.2 gives a multiplier of 1.2, and without
    // a save manager it stays 1.
    goldMultiplier = (saveManagerRef ? saveManagerRef->GoldIncome() : 0.0f) + 1;
}

void GameOverScreen::ShowReviveUI() {
    if (UICanvasObj) UICanvasObj->SetActive(false);
    if (GameOverScreenObj) GameOverScreenObj->SetActive(false);
    if (ReviveUI) ReviveUI->SetActive(true);
    platform::Time::holds().Take(holds::kReviveOffer);
    RunEvents::ReviveOffer();
    countDown = 9;
    if (counDownText) counDownText->text = std::to_string(countDown);
    CountDownRoutine = StartRoutine(CountDown());
}

// Real seconds, and only those in which the offer alone holds the game: a second in which its
// advertisement was on screen, or anything else held the game (the app in the background), does
// not count, and the next starts when that has gone. The player sees all nine.
platform::Routine GameOverScreen::CountDown() {
    const platform::Holds& holds = platform::Time::holds();
    while (countDown > 0) {
        const uint64_t takesBefore = holds.takeCount();
        co_await platform::WaitRealSeconds{1.0f};
        if (holds.AnyHeldBut(holds::kReviveOffer) || holds.takeCount() != takesBefore) {
            while (holds.AnyHeldBut(holds::kReviveOffer)) co_await platform::NextFrame{};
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
    // The run as it ended, before the panel changes anything.
    RunEnd::lastReplayPath = RunEnd::Ended();
    platform::Time::holds().Take(holds::kGameOver);
    platform::Time::holds().Release(holds::kReviveOffer);
    CalculateReward();
    TimerController* timer = timerControllerRef ? timerControllerRef : TimerController::Instance();
    int32_t reward = GoldFor(timer->timeDuration);
    StopCountDown();
    if (UICanvasObj) UICanvasObj->SetActive(false);
    if (ReviveUI) ReviveUI->SetActive(false);
    if (GameOverScreenObj) GameOverScreenObj->SetActive(true);
    if (scoreText) scoreText->text = timer->finalTextScore;
    if (rewardText) rewardText->text = std::to_string(reward);
    RunEvents::GameOver(timer->timeDuration, reward);
    GameSounds::Play("game_over");
    SaveManager* save = saveManagerRef ? saveManagerRef : SaveManager::instance();
    // A daily challenge is measured against the best of its own day.
    const bool daily = CurrentRunSetup().isDaily();
    const float dailyBestBefore = daily ? RecordDailyAttempt(timer->timeDuration) : 0.0f;
    if (daily) {
        ShowBestTime(timer->timeDuration, dailyBestBefore);
        if (bestCaptionText && timer->timeDuration <= dailyBestBefore) bestCaptionText->text = "Best today";
    } else if (save) {
        ShowBestTime(timer->timeDuration, save->bestScore);
    }
    ShowSummary();
    if (!save) return;
    // Gold near the top sticks there; a wrap would take it all away.
    save->totalGold = std::max(0, platform::SaturatingAdd(save->totalGold, reward));
    if (timer->timeDuration > save->bestScore) save->bestScore = timer->timeDuration;
    save->Save();
}

// A finished daily challenge goes into the day's record beside the save. The day's best before
// it, 0 for the first.
float GameOverScreen::RecordDailyAttempt(float runTime) {
    const RunSetup setup = CurrentRunSetup();
    RunStats* stats = RunStats::Registered();
    DailyRecords records(DailyRecords::DefaultPath());
    const DailyRecord* before = records.Find(setup.dailyDate);
    const float bestBefore = before && before->best ? before->best->time : 0.0f;
    records.RecordAttempt(setup.dailyDate, {runTime, HeroLevel::Level(), stats ? int32_t(std::min<int64_t>(stats->kills, 999999999)) : 0, RunEnd::lastReplayPath},
                          setup.dailyRanked);
    if (platform::Status st = records.Save(); !st.ok()) platform::Log::Error("daily record not saved: " + st.error());
    return bestBefore;
}

// The best time before this run; a new best is recorded after. A first run has no best to
// beat: nothing to call "previous", and the line goes.
void GameOverScreen::ShowBestTime(float runTime, float bestBefore) {
    bool newBest = runTime > bestBefore;
    std::string previous = CalculateBestTime(bestBefore);
    if (bestCaptionText) {
        bestCaptionText->text = newBest ? "NEW BEST!" : "Best time";
        bestCaptionText->color = newBest ? platform::Color{1.0f, 0.84f, 0.25f, 1} : platform::Color{0.85f, 0.85f, 0.92f, 1};
    }
    bool hadBest = bestBefore > 0;
    if (bestScoreText) {
        bestScoreText->text = !hadBest ? (newBest ? "" : "--:--") : newBest ? "previous " + previous : previous;
        bestScoreText->object().SetActive(!bestScoreText->text.empty());
    }
}

void GameOverScreen::StopCountDown() {
    if (CountDownRoutine) StopRoutine(CountDownRoutine);
}

void GameOverScreen::RestartGame() { object().engine().LoadSceneAsync(kGameScene); }

void GameOverScreen::QuitGame() { object().engine().LoadSceneAsync(kMainMenuScene); }

void GameOverScreen::ShowSummary() {
    RunStats* stats = RunStats::Registered();
    if (summaryText)
        summaryText->text = fmt::format("Level {}   Kills {}   Bosses {}", HeroLevel::Level(),
                                        stats ? stats->kills : 0, stats ? stats->bossesKilled : 0);
    std::vector<RunStats::SpellDamage> damage;
    if (stats) damage = stats->damageBySpell;
    std::stable_sort(damage.begin(), damage.end(), [](auto& a, auto& b) { return a.amount > b.amount; });
    double total = 0;
    for (auto& d : damage) total += d.amount;
    // More spells than lines: the last line sums the rest.
    const size_t lines = damageLines.size();
    if (damage.size() > lines && lines > 0) {
        double rest = 0;
        for (size_t i = lines - 1; i < damage.size(); ++i) rest += damage[i].amount;
        damage.resize(lines - 1);
        damage.push_back({nullptr, nullptr, rest});
    }
    for (size_t i = 0; i < lines; ++i) {
        DamageLine& line = damageLines[i];
        bool shown = i < damage.size();
        if (line.row) line.row->SetActive(shown);
        if (!shown) continue;
        bool rest = i + 1 == lines && damage.size() == lines && stats && stats->damageBySpell.size() > lines;
        if (line.name) line.name->text = rest ? "Other spells" : RunStats::SpellName(damage[i]);
        if (line.value)
            line.value->text = fmt::format("{}  {:.0f}%", ShortNumber(damage[i].amount),
                                           total > 0 ? 100.0 * damage[i].amount / total : 0.0);
    }
    if (damageCaption) damageCaption->SetActive(!damage.empty());
    // Without a best-time line the rows under it move up into its place.
    const float lift = bestScoreText && !bestScoreText->object().activeSelf() ? kBestTimeLineStep : 0.0f;
    if (rowsBelowBestTime_.empty()) {
        std::vector<platform::SceneObject*> rows{summaryText ? &summaryText->object() : nullptr, goldRow, damageCaption};
        for (auto& line : damageLines) rows.push_back(line.row);
        for (auto* row : rows)
            if (auto* rect = row ? row->GetComponent<platform::UIRect>() : nullptr) rowsBelowBestTime_.push_back({rect, rect->offset.y});
    }
    for (auto& [rect, y] : rowsBelowBestTime_) rect->offset.y = y + lift;
    // Height to fit: the rows in use, then the two buttons (420 units from the panel's foot).
    if (panel) {
        float contentBottom = (damage.empty() ? 750.0f : 878.0f + float(damage.size() - 1) * kDamageLineStep) - lift;
        if (auto* rect = panel->GetComponent<platform::UIRect>()) rect->size.y = contentBottom + 60.0f + 420.0f;
        if (auto* canvas = platform::Canvas::FindFor(*panel)) canvas->Layout();
    }
}

// Values below ten thousand print in full: 9500 stays 9500, 12345 becomes 12.3k and 2500000
// becomes 2.5M.
std::string GameOverScreen::ShortNumber(double value) {
    if (value >= 1e6) return fmt::format("{:.1f}M", value / 1e6);
    if (value >= 1e4) return fmt::format("{:.1f}k", value / 1e3);
    return fmt::format("{:.0f}", value);
}

float GameOverScreen::CalculateReward() {
    TimerController* timer = timerControllerRef ? timerControllerRef : TimerController::Instance();
    resultGold = timer->timeDuration * payoutFactor * goldMultiplier;
    return resultGold;
}

int32_t GameOverScreen::GoldFor(float seconds) const {
    float raw = seconds * payoutFactor * goldMultiplier;
    // Cut towards zero; a reward beyond the int range would only come from a broken clock.
    return raw >= float(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
           : raw <= float(std::numeric_limits<int32_t>::min()) ? std::numeric_limits<int32_t>::min()
                                                              : int32_t(raw);
}

float GameOverScreen::DrawPayoutFactor(const platform::RandomGenerator& shared) {
    constexpr uint64_t kPayoutStream = 0x676f6c64;  // "gold"
    platform::RandomGenerator payout = shared.Branch(kPayoutStream);
    return payout.Range(0.88f, 1.12f);
}

// Splits seconds into whole minutes and seconds, dropping fractions: 125.7 gives 2 and 5. The text
// also stays in finalTextBestScore until the next call.
std::string GameOverScreen::CalculateBestTime(float timeToDisplay) {
    float m = std::floor(timeToDisplay / 60.0f);
    float s = std::floor(std::fmod(timeToDisplay, 60.0f));
    finalTextBestScore = platform::FormatTwoDigits(m) + ":" + platform::FormatTwoDigits(s);
    return finalTextBestScore;
}

}  // namespace hexfall
