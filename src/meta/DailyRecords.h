#pragma once
// The player's daily challenge results, one record a day, in `daily.dat` beside the save: how
// many attempts finished, the ranked one (the first finished on the day itself) and the best.
// A small text file of its own, so the save's format stays as other tools read it; written
// whole and atomically like the save, while the game holds the data folder's lock.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/io/Result.h"

namespace hexfall {

struct DailyResult {
    float time = 0;     // survival seconds
    int32_t level = 0;
    int32_t kills = 0;
    std::string replay;  // the replay file's name, empty while there is none
    bool operator==(const DailyResult&) const = default;
};

struct DailyRecord {
    int32_t attempts = 0;  // finished ones
    std::optional<DailyResult> ranked;
    std::optional<DailyResult> best;
    bool operator==(const DailyRecord&) const = default;
};

class DailyRecords {
public:
    static constexpr const char* kFileName = "daily.dat";
    // <save folder>/daily.dat
    static std::string DefaultPath();

    // Reads `path` now. Missing: no records yet. Damaged: a warning, the file moved aside to
    // `daily.dat.damaged` (never over an earlier one) and its backup read instead. There but
    // unreadable: a warning, no records, and the file is never written over.
    explicit DailyRecords(std::string path);

    // The record of a day ("YYYY-MM-DD"), or none.
    const DailyRecord* Find(const std::string& date) const;
    // A finished attempt at the day's challenge. `mayRank`: played on the day itself; the
    // first such attempt becomes the ranked one. The best is the longest survival.
    const DailyRecord& RecordAttempt(const std::string& date, const DailyResult& result, bool mayRank);
    platform::Status Save();

    // The file's text, and back: false with the reason when the text is not a whole file.
    static std::string Text(const std::map<std::string, DailyRecord>& days);
    static bool Parse(std::string_view text, std::map<std::string, DailyRecord>& out, std::string& error);

    const std::map<std::string, DailyRecord>& days() const { return days_; }
    const std::string& path() const { return path_; }

private:
    void Load();

    std::string path_;
    std::map<std::string, DailyRecord> days_;  // by date: ordered, so equal records give equal files
    bool unreadable_ = false;
};

}  // namespace hexfall
