// The daily records file: what an attempt keeps, the file's round trip, and a damaged or
// unreadable file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "meta/DailyRecords.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace hexfall {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The first attempt finished on the day is the ranked one, whatever comes after; the best is
// the longest survival of all, also one played later (unranked) on another day.
TEST(DailyRecords, FirstFinishedOnTheDayIsRankedAndTheBestIsKept) {
    testing_support::TempDir dir;
    DailyRecords records(dir.File("daily.dat"));
    const DailyResult late{95.5f, 7, 210, ""}, first{120.25f, 9, 300, ""}, better{301.0f, 15, 900, "best.rep"}, worse{60, 4, 80, ""};
    records.RecordAttempt("2027-01-02", late, false);  // yesterday's, played the day after: never ranked
    records.RecordAttempt("2027-01-02", first, true);
    records.RecordAttempt("2027-01-02", worse, true);
    const DailyRecord& day = records.RecordAttempt("2027-01-02", better, false);
    EXPECT_EQ(day.attempts, 4);
    ASSERT_TRUE(day.ranked);
    EXPECT_EQ(*day.ranked, first);
    ASSERT_TRUE(day.best);
    EXPECT_EQ(*day.best, better);
    EXPECT_EQ(records.Find("2027-01-03"), nullptr);

    // Only unranked attempts: a best, no ranked one.
    const DailyRecord& other = records.RecordAttempt("2027-01-01", worse, false);
    EXPECT_FALSE(other.ranked);
    EXPECT_EQ(*other.best, worse);
}

TEST(DailyRecords, SavedRecordsReadBackEqualAndNamesStayOnTheirLine) {
    testing_support::TempDir dir;
    const std::string path = dir.File("daily.dat");
    {
        DailyRecords records(path);
        records.RecordAttempt("2027-01-02", {123.456789f, 12, 345, "runs/2027-01-02 best.rep"}, true);
        records.RecordAttempt("2027-01-02", {0.0166667f, 1, 0, "a\nb\rc"}, true);
        records.RecordAttempt("2026-12-31", {1e6f, 999, 999999999, ""}, false);
        ASSERT_TRUE(records.Save().ok());
    }
    DailyRecords again(path);
    ASSERT_EQ(again.days().size(), 2u);
    const DailyRecord* day = again.Find("2027-01-02");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->attempts, 2);
    EXPECT_EQ(day->ranked->time, 123.456789f) << "times come back to the bit";
    EXPECT_EQ(day->ranked->replay, "runs/2027-01-02 best.rep");
    EXPECT_EQ(*again.Find("2026-12-31")->best, (DailyResult{1e6f, 999, 999999999, ""}));
    EXPECT_EQ(again.Find("2026-12-31")->ranked, std::nullopt);
    std::map<std::string, DailyRecord> parsed;
    std::string why;
    ASSERT_TRUE(DailyRecords::Parse(DailyRecords::Text(again.days()), parsed, why)) << why;
    EXPECT_EQ(parsed, again.days());
    EXPECT_EQ(Slurp(path).find("a\nb"), std::string::npos) << "a line break in a name would end its line";
}

// Each damage is found, named in a warning, and the file set aside (never over an earlier one)
// with the backup read in its place; the save next to it is never touched.
TEST(DailyRecords, ADamagedFileIsSetAsideWithAWarningAndTheBackupRead) {
    const std::string good = "hexfall daily 1\nday 2027-01-02 attempts 2\nranked 100 5 50 \nbest 200 8 90 \nend 1\n";
    struct Case { const char* what; std::string text; const char* why; };
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() - 6), "ends before its end line"},
        {"cut in a line", good.substr(0, good.size() - 3), "ends inside a line"},
        {"another file", "PK\x03\x04 not ours\n", "not a daily records file"},
        {"a bad date", "hexfall daily 1\nday 2027-02-30 attempts 1\nend 1\n", "has no day 30"},
        {"a bad time", "hexfall daily 1\nday 2027-01-02 attempts 1\nbest -3 1 1 \nend 1\n", "expected 'best TIME"},
        {"a day twice", "hexfall daily 1\nday 2027-01-02 attempts 1\nday 2027-01-02 attempts 1\nend 2\n", "there twice"},
        {"a wrong count", "hexfall daily 1\nday 2027-01-02 attempts 1\nend 2\n", "does not count 1 days"},
        {"a result before a day", "hexfall daily 1\nbest 1 1 1 \nend 0\n", "before any day"},
        {"text after the end", good + "day 2027-01-03 attempts 1\n", "after the end line"},
    };
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        const std::string path = dir.File("daily.dat");
        Put(path, c.text);
        Put(path + ".damaged", "an earlier one");
        Put(path + ".bak", good);
        Put(dir.File("save01.dat"), "the save");
        platform::Log::Clear();
        DailyRecords records(path);
        bool warned = false;
        for (const auto& l : platform::Log::Lines())
            warned |= l.text.find("daily records damaged, kept as " + path + ".damaged.1") == 0 &&
                      l.text.find(c.why) != std::string::npos;
        EXPECT_TRUE(warned) << c.what;
        EXPECT_EQ(Slurp(path + ".damaged.1"), c.text) << c.what;
        EXPECT_EQ(Slurp(path + ".damaged"), "an earlier one") << c.what;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
        ASSERT_TRUE(records.Find("2027-01-02")) << c.what << ": the backup's days";
        EXPECT_EQ(records.Find("2027-01-02")->best->time, 200) << c.what;
        records.RecordAttempt("2027-01-03", {10, 1, 1, ""}, true);
        ASSERT_TRUE(records.Save().ok()) << c.what;
        EXPECT_EQ(DailyRecords(path).days().size(), 2u) << c.what;
        EXPECT_EQ(Slurp(dir.File("save01.dat")), "the save") << c.what;
    }
    // Damage without a backup: no records, and the next save starts a fresh file.
    testing_support::TempDir dir;
    Put(dir.File("daily.dat"), "garbage");
    DailyRecords fresh(dir.File("daily.dat"));
    EXPECT_TRUE(fresh.days().empty());
    EXPECT_EQ(Slurp(dir.File("daily.dat.damaged")), "garbage");
}

// A file that is there but cannot be read (here a folder in its place) is left alone and never
// written over.
TEST(DailyRecords, AFileThatCannotBeReadIsLeftAloneAndNotWrittenOver) {
    testing_support::TempDir dir;
    const std::string path = dir.File("daily.dat");
    std::filesystem::create_directory(path);
    platform::Log::Clear();
    DailyRecords records(path);
    bool warned = false;
    for (const auto& l : platform::Log::Lines()) warned |= l.text.find("daily records unreadable, left in place") == 0;
    EXPECT_TRUE(warned);
    records.RecordAttempt("2027-01-02", {10, 1, 1, ""}, true);
    platform::Status st = records.Save();
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.error().find("not written over"), std::string::npos) << st.error();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

}  // namespace
}  // namespace hexfall

namespace hexfall {
namespace {

// A write killed half-way leaves a temporary beside the file: the game, holding the data
// folder's lock, removes it at start and says so; the records themselves stay as they were.
TEST(DailyRecords, TheGameRemovesAHalfWrittenFileAtStartAndKeepsTheRecords) {
    testing_support::TempDir dir;
    const std::string records = "hexfall daily 1\nday 2027-01-02 attempts 1\nbest 10 1 1 \nend 1\n";
    Put(dir.File("daily.dat"), records);
    Put(dir.File("daily.dat.tmp4242"), "hexfall daily 1\nday 2027-01-0");
    const std::string err = dir.File("err.txt");
    std::string cmd = std::string("'") + HEXFALL_BINARY + "' --data-dir '" + dir.path() + "' --headless --frames 3 >/dev/null 2>'" + err + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(err);
    EXPECT_NE(Slurp(err).find("removed " + dir.File("daily.dat.tmp4242") + ", left by a write that did not finish"), std::string::npos)
        << Slurp(err);
    EXPECT_FALSE(std::filesystem::exists(dir.File("daily.dat.tmp4242")));
    EXPECT_EQ(Slurp(dir.File("daily.dat")), records);
}

}  // namespace
}  // namespace hexfall
