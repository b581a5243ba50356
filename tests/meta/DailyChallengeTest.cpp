// The daily challenge's calendar: the day's name and seed, yesterday, and the wait for the next.
#include <gtest/gtest.h>
#include <set>
#include "meta/DailyChallenge.h"

namespace hexfall {
namespace {

// Every player on every platform plays the same day alike: the seeds are pinned, and no two
// days of a few years share one.
TEST(DailyChallenge, SeedsArePinnedAndDifferByDay) {
    struct Case { const char* date; uint64_t seed; };
    const Case cases[] = {
        {"2027-01-01", 5632451388240309456ull}, {"2027-01-02", 6470678703442478528ull},
        {"2027-01-03", 4862262200052072046ull}, {"2026-12-31", 11345781625115777199ull},
        {"2028-02-29", 1699834039613361288ull}, {"1970-01-01", 7464405932681763290ull},
    };
    for (const auto& c : cases) {
        std::string why;
        auto date = ParseDailyDate(c.date, why);
        ASSERT_TRUE(date) << c.date << ": " << why;
        EXPECT_EQ(DailySeed(*date), c.seed) << c.date;
    }
    std::set<uint64_t> seeds;
    DailyDate day{2030, 12, 31};
    for (int i = 0; i < 3 * 366; ++i, day = PreviousDailyDate(day)) seeds.insert(DailySeed(day));
    EXPECT_EQ(seeds.size(), size_t(3 * 366));
}

TEST(DailyChallenge, DatesAreReadExactlyOrRefusedWithTheReason) {
    struct Case { const char* text; const char* why; };  // why empty: read
    const Case cases[] = {
        {"2027-01-02", ""},
        {"2028-02-29", ""},
        {"2000-02-29", ""},
        {"9999-12-31", ""},
        {"2027-02-29", "has no day 29"},
        {"1900-02-29", "before 1970"},
        {"2027-13-01", "no month 13"},
        {"2027-00-10", "no month 0"},
        {"2027-04-31", "has no day 31"},
        {"2027-01-00", "has no day 0"},
        {"2027-1-02", "not a date written YYYY-MM-DD"},
        {"2027/01/02", "not a date written YYYY-MM-DD"},
        {"2027-01-02x", "not a date written YYYY-MM-DD"},
        {"", "not a date written YYYY-MM-DD"},
        {"today", "not a date written YYYY-MM-DD"},
    };
    for (const auto& c : cases) {
        std::string why;
        auto date = ParseDailyDate(c.text, why);
        if (!*c.why) {
            ASSERT_TRUE(date) << c.text << ": " << why;
            EXPECT_EQ(DailyDateText(*date), c.text);
        } else {
            EXPECT_FALSE(date) << c.text;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
        }
    }
}

// Instants in UTC seconds: the day they fall on, the day before, and the countdown to 00:00 UTC.
TEST(DailyChallenge, DayYesterdayAndCountdownAtInstants) {
    struct Case { int64_t t; const char* day; const char* yesterday; const char* countdown; };
    const Case cases[] = {
        {0, "1970-01-01", "1969-12-31", "24:00:00"},
        {1, "1970-01-01", "1969-12-31", "23:59:59"},
        {86399, "1970-01-01", "1969-12-31", "00:00:01"},
        {1798761600, "2027-01-01", "2026-12-31", "24:00:00"},           // 2027-01-01 00:00:00
        {1798761600 + 86400 + 4 * 3600 + 45 * 60 + 9, "2027-01-02", "2027-01-01", "19:14:51"},
        {1835395200 - 1, "2028-02-28", "2028-02-27", "00:00:01"},       // 2028-02-28 23:59:59
        {1835395200, "2028-02-29", "2028-02-28", "24:00:00"},
        {1835481600, "2028-03-01", "2028-02-29", "24:00:00"},
        {-1, "1969-12-31", "1969-12-30", "00:00:01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DailyDateText(DailyDateAt(c.t)), c.day) << c.t;
        EXPECT_EQ(DailyDateText(PreviousDailyDate(DailyDateAt(c.t))), c.yesterday) << c.t;
        EXPECT_EQ(NextDailyCountdown(c.t), c.countdown) << c.t;
    }
}

}  // namespace
}  // namespace hexfall
