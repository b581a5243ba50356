#include "meta/DailyCard.h"
#include <chrono>
#include "meta/DailyRecords.h"

namespace hexfall {

DailyCard::DailyCard() {
    now = [] {
        return int64_t(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    };
}

DailyDate DailyCard::Today() const { return DailyDateAt(now()); }

std::string DailyCard::DayText(const DailyDate& day) { return "DAILY " + DailyDateText(day); }

DailyCard::Result DailyCard::ResultText(const DailyDate& day) const {
    DailyRecords records(DailyRecords::DefaultPath());
    const DailyRecord* record = records.Find(DailyDateText(day));
    if (!record || !record->best || !clockText) return {"Not played yet", ""};
    return {"Best " + clockText(record->best->time), record->ranked ? "Ranked " + clockText(record->ranked->time) : "Not ranked"};
}

void DailyCard::Refresh() {
    const int64_t t = now();
    const DailyDate today = DailyDateAt(t);
    if (dayText) dayText->text = DayText(today);
    Result result = ResultText(today);
    if (bestText) bestText->text = result.best;
    if (rankedText) rankedText->text = result.ranked;
    if (countdownText) countdownText->text = "Next in " + NextDailyCountdown(t);
    shownSecond_ = t;
    shownDay_ = today;
}

// Each time the main panel shows (back from a run or the shop): the records may have changed.
void DailyCard::OnActivate() { Refresh(); }

void DailyCard::OnFrame() {
    const int64_t t = now();
    if (t == shownSecond_) return;
    // A new day brings a new challenge and its own records; within one, only the wait changes.
    if (DailyDateAt(t) != shownDay_) return Refresh();
    shownSecond_ = t;
    if (countdownText) countdownText->text = "Next in " + NextDailyCountdown(t);
}

}  // namespace hexfall
