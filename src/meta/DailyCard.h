#pragma once
// The main menu's daily challenge card: today's day (UTC), the player's best and ranked times
// of it, and the time until the next one, counted down each second. The menu's clock is the
// wall clock; a run never reads it (its day is part of its setup).
#include <cstdint>
#include <functional>
#include <string>
#include "meta/DailyChallenge.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class DailyCard : public platform::Behaviour {
public:
    platform::TextLabel* dayText = nullptr;        // "DAILY 2027-01-02"
    platform::TextLabel* bestText = nullptr;       // "Best 03:12"
    platform::TextLabel* rankedText = nullptr;     // "Ranked 02:31": the first finished that day
    platform::TextLabel* countdownText = nullptr;  // "Next in 19:14:51"
    platform::Button* yesterdayButton = nullptr;   // plays yesterday's challenge, unranked
    std::function<std::string(float)> clockText;   // how the game shows a run's time
    // Seconds since 1970-01-01 UTC; the system clock unless a test sets another.
    std::function<int64_t()> now;

    DailyCard();
    DailyDate Today() const;
    DailyDate Yesterday() const { return PreviousDailyDate(Today()); }
    // Reads the records again and shows the instant's texts.
    void Refresh();

    // The texts for a day's record, as the card shows them.
    static std::string DayText(const DailyDate& day);
    struct Result {
        std::string best, ranked;
    };
    Result ResultText(const DailyDate& day) const;

    void OnActivate() override;
    void OnFrame() override;

private:
    int64_t shownSecond_ = INT64_MIN;
    DailyDate shownDay_{0, 0, 0};
};

}  // namespace hexfall
