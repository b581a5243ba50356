/*
 * Checks which finished runs a replay store keeps and what it does when a file on disk is damaged.
 * Each run goes in through Keep, which adds it to the recent ones and, if it survived longest,
 * makes it the best of its mode or day. The tests read the bests back from their files in a
 * temporary folder.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fmt/format.h>
#include "platform/io/AtomicFile.h"
#include "replay/ReplayStore.h"
#include "support/TempDir.h"

namespace hexfall {
namespace {

Replay Finished(int minute, uint64_t survival, const std::string& mode = "timed", const std::string& day = "") {
    Replay r;
    r.header.mode = mode;
    r.header.dailyDate = day;
    r.header.playedAt = fmt::format("2027-01-02T05:{:02}:00Z", minute);
    r.result.survivalSteps = survival;
    r.intents.directions = {1, 2, 3};
    return r;
}

// The last twenty runs, newest first, and the best of each mode and day beside them.
TEST(ReplayStore, KeepsTheLastTwentyAndTheBests) {
    testing_support::TempDir dir;
    ReplayStore store(dir.path() + "/replays");
    // Run 5 survives 1000 + 5000 = 6000 steps, the others 1000 to 1022. With the three below, 26
    // runs go in, so minutes 0 to 5 drop out of the recent ones and minute 6 is the oldest left.
    for (int i = 0; i < 23; ++i) ASSERT_TRUE(store.Keep(Finished(i, uint64_t(1000 + (i == 5 ? 5000 : i)))));
    ASSERT_TRUE(store.Keep(Finished(30, 50, "waves")));
    ASSERT_TRUE(store.Keep(Finished(31, 70, "daily", "2027-01-02")));
    // Shorter than the 70 before it: newest in the list, but not the best of the day.
    ASSERT_TRUE(store.Keep(Finished(32, 60, "daily", "2027-01-02")));
    auto recent = store.Recent();
    ASSERT_EQ(recent.size(), ReplayStore::kRecentKept);
    EXPECT_EQ(recent.front().header.playedAt, "2027-01-02T05:32:00Z");
    EXPECT_EQ(recent.back().header.playedAt, "2027-01-02T05:06:00Z");
    auto best = [](const std::string& path) { return ReadReplayFile(path).value().result.survivalSteps; };
    EXPECT_EQ(best(store.BestOfModePath("timed")), 6000u) << "kept though its recent copy is gone";
    EXPECT_EQ(best(store.BestOfModePath("waves")), 50u);
    EXPECT_EQ(best(store.BestOfDayPath("2027-01-02")), 70u);
    EXPECT_EQ(store.BestOfModePath("../save01"), "") << "no path from a name that is not one";
}

// A damaged file is left out of the list and alone; a damaged best gives way to a finished run.
TEST(ReplayStore, DamagedFilesAreSkippedNotFatal) {
    testing_support::TempDir dir;
    ReplayStore store(dir.path() + "/replays");
    auto first = store.Keep(Finished(1, 100));
    ASSERT_TRUE(first);
    ASSERT_TRUE(platform::WriteFileAtomic(first.value(), {'H', 'X', 'R', 'P', 1, 0}, false));
    ASSERT_TRUE(platform::WriteFileAtomic(store.BestOfModePath("timed"), {'x'}, false));
    // At 50 steps this run is behind the first run's 100; it becomes the best only because the old
    // best cannot be read.
    ASSERT_TRUE(store.Keep(Finished(2, 50)));
    auto recent = store.Recent();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(first.value()));
    EXPECT_EQ(ReadReplayFile(store.BestOfModePath("timed")).value().result.survivalSteps, 50u);
}

}  // namespace
}  // namespace hexfall
