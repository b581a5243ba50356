/*
 * Does the calendar arithmetic of the daily challenge: checking date text, finding an instant's
 * UTC day, stepping back a day, the countdown and the seed. Instants are floored to whole days
 * since 1970-01-01 and then turned into a date; no clock is read here. The seed is computed from
 * DailyDateText's output, so that format is part of what fixes a day's run.
 */
#include "meta/DailyChallenge.h"
#include <fmt/format.h>
#include "platform/core/Random.h"

namespace hexfall {
namespace {

constexpr int64_t kDaySeconds = 86400;

bool IsLeap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int32_t DaysInMonth(int32_t y, int32_t m) {
    constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 to the civil date, in whole-number steps (proleptic Gregorian).
DailyDate CivilFromDays(int64_t z) {
    // Counts from 0000-03-01 instead, so a leap day comes last in its counted year. For
    // 1970-01-01: z = 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, hence d 1, m 1, y 1970.
    z += 719468;
    // Division truncates toward zero, so a negative z is shifted first to land in the era below: z
    // = -1 gives era -1 and doe 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {int32_t(y), int32_t(m), int32_t(d)};
}

// Rounds down where plain division rounds toward zero: -1 over 86400 gives -1, which puts the last
// second before 1970 on 1969-12-31.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

std::optional<DailyDate> ParseDailyDate(std::string_view text, std::string& error) {
    auto digits = [&](size_t from, size_t count, int32_t& out) {
        out = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    DailyDate d;
    // The length test must come first, as the reads after it index up to text[9] without a check.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4, d.year) || !digits(5, 2, d.month) ||
        !digits(8, 2, d.day)) {
        error = fmt::format("'{}' is not a date written YYYY-MM-DD", text);
        return std::nullopt;
    }
    if (d.year < kFirstDailyYear) {
        error = fmt::format("'{}' is before {}-01-01", text, kFirstDailyYear);
        return std::nullopt;
    }
    if (d.month < 1 || d.month > 12) {
        error = fmt::format("'{}' has no month {}", text, d.month);
        return std::nullopt;
    }
    // Needs the month check above, since DaysInMonth indexes its table with month - 1.
    if (d.day < 1 || d.day > DaysInMonth(d.year, d.month)) {
        error = fmt::format("'{}': {}-{:02} has no day {}", text, d.year, d.month, d.day);
        return std::nullopt;
    }
    return d;
}

std::string DailyDateText(const DailyDate& d) { return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day); }

DailyDate DailyDateAt(int64_t unixSeconds) { return CivilFromDays(FloorDiv(unixSeconds, kDaySeconds)); }

DailyDate PreviousDailyDate(const DailyDate& d) {
    if (d.day > 1) return {d.year, d.month, d.day - 1};
    if (d.month > 1) return {d.year, d.month - 1, DaysInMonth(d.year, d.month - 1)};
    return {d.year - 1, 12, 31};
}

// At exactly 00:00 the remainder is 0 and the wait is a full 86400, which the countdown shows as
// "24:00:00".
int64_t SecondsToNextDaily(int64_t unixSeconds) { return kDaySeconds - (unixSeconds - FloorDiv(unixSeconds, kDaySeconds) * kDaySeconds); }

std::string NextDailyCountdown(int64_t unixSeconds) {
    const int64_t left = SecondsToNextDaily(unixSeconds);
    return fmt::format("{:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60);
}

uint64_t DailySeed(const DailyDate& date) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : DailyDateText(date)) {
        hash ^= uint8_t(c);
        hash *= 0x100000001b3ULL;
    }
    platform::RandomGenerator generator(hash);
    // Drawn in its own statement, so the first draw is surely the high half; two calls in one
    // expression could run in either order.
    const uint64_t high = generator.NextU32();
    return (high << 32) | generator.NextU32();
}

}  // namespace hexfall
