#pragma once
// The daily challenge's calendar: one seeded run a UTC day, the same for every player. A day
// is named "YYYY-MM-DD"; its seed comes from that name alone, so every build on every platform
// plays the same day alike.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hexfall {

struct DailyDate {
    int32_t year = 1970;
    int32_t month = 1;  // 1 to 12
    int32_t day = 1;    // 1 to the month's length
    bool operator==(const DailyDate&) const = default;
};

// The earliest and latest days the game knows: four-digit years only.
constexpr int32_t kFirstDailyYear = 1970;
constexpr int32_t kLastDailyYear = 9999;

// "YYYY-MM-DD", exactly: four digits, two, two, a real day of 1970-01-01 to 9999-12-31. None,
// with `error` saying what is wrong, for anything else.
std::optional<DailyDate> ParseDailyDate(std::string_view text, std::string& error);
// "YYYY-MM-DD".
std::string DailyDateText(const DailyDate& date);

// The UTC day an instant (seconds since 1970-01-01 00:00 UTC) falls on.
DailyDate DailyDateAt(int64_t unixSeconds);
DailyDate PreviousDailyDate(const DailyDate& date);
// Seconds from the instant to the next 00:00 UTC, 1 to 86400.
int64_t SecondsToNextDaily(int64_t unixSeconds);
// That wait as "HH:MM:SS".
std::string NextDailyCountdown(int64_t unixSeconds);

// The day's run seed. FNV-1a (64 bit) over the ten characters of "YYYY-MM-DD", then the game's
// own generator seeded with that hash: its first two draws are the seed's high and low halves.
// Pinned by a test: changing it changes every day's challenge.
uint64_t DailySeed(const DailyDate& date);

}  // namespace hexfall
