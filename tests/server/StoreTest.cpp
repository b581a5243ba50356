// The store's contract on the database the run uses (SQLite, or PostgreSQL under
// scripts/server-test-postgres): digests stored once, leases, results written once, boards.
#include "server/Store.h"
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include "server/TestDatabase.h"

namespace {

using namespace server;
using server_testing::TestDatabase;

// Each test gets its own database and a migrated store. The helpers drive runs through the store's
// real steps (create player, insert, claim, complete), so boards fill only by way of completed
// jobs.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = OpenStore(database_.url());
        store_->Migrate();
    }
    int64_t Player(const std::string& name) {
        // The counter is static, so ids differ between all players of the process. Padding to 32
        // hex digits plus the closing zero fills the 33 characters exactly.
        static int n = 0;
        char id[33];
        std::snprintf(id, sizeof id, "%032x", ++n);
        return store_->CreatePlayer(id, name, {1, 2, 3});
    }
    // Expects a digest the store has not seen; every run carries the same two replay bytes, so
    // only the digest tells runs apart.
    int64_t Submit(int64_t player, const std::string& digest) {
        EXPECT_EQ(store_->InsertRun(digest, player, {9, 9}), InsertOutcome::Inserted);
        return store_->FindRun(digest)->id;
    }
    // Claims the next job and writes it as verified with these figures.
    void Verify(const RunFigures& figures) {
        // Takes whichever job the store hands out, so call it right after a single Submit: with
        // two runs pending, the figures could land on the wrong one.
        const auto job = store_->ClaimJob("w", 60);
        ASSERT_TRUE(job);
        ASSERT_TRUE(store_->CompleteJob(job->runId, "w", RunStatus::Verified, "", figures));
    }
    // A non-empty day also marks the figures as ranked; without one they are unranked. Seed, level
    // and state hash are fixed, as these tests rank by time and kills.
    static RunFigures Figures(const std::string& mode, double survival, int kills, const std::string& daily = "") {
        return RunFigures{mode, 1, daily, !daily.empty(), survival, 2, kills, "0011223344556677"};
    }

    // Declared before store_ so that it is destroyed after it: the store goes first, then the
    // database it was opened on.
    TestDatabase database_;
    std::unique_ptr<Store> store_;
};

TEST_F(StoreTest, ARunIsStoredOncePerDigestAndMigratingAgainKeepsIt) {
    const int64_t ada = Player("Ada");
    EXPECT_EQ(store_->InsertRun("d1", ada, {1, 2, 3}), InsertOutcome::Inserted);
    EXPECT_EQ(store_->InsertRun("d1", ada, {1, 2, 3}), InsertOutcome::Duplicate);
    // A second migration over existing rows must leave them alone; the checks below read the run
    // back.
    store_->Migrate();
    EXPECT_EQ(store_->Counts().runs, 1);
    EXPECT_EQ(store_->FindReplay("d1"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(store_->FindRun("d1")->playerName, "Ada");
    EXPECT_FALSE(store_->FindRun("d2"));
    // A name with quotes is data, never SQL.
    const int64_t quoted = Player("Bob'); DROP TABLE runs; --");
    EXPECT_EQ(store_->InsertRun("d2", quoted, {7}), InsertOutcome::Inserted);
    EXPECT_EQ(store_->FindRun("d2")->playerName, "Bob'); DROP TABLE runs; --");
    EXPECT_EQ(store_->Counts().runs, 2);
}

TEST_F(StoreTest, AnExpiredLeaseIsTakenAgainAndOnlyTheHolderWritesTheResultOnce) {
    const int64_t ada = Player("Ada");
    Submit(ada, "d1");
    Submit(ada, "d2");
    // The one-second lease stands for a worker that died, the 60-second one for a worker still
    // busy.
    const auto first = store_->ClaimJob("dead", 1);
    const auto second = store_->ClaimJob("alive", 60);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->runId, second->runId);
    EXPECT_EQ(first->replay, (std::vector<uint8_t>{9, 9}));
    EXPECT_FALSE(store_->ClaimJob("other", 60));  // both held

    // Longer than the first lease and far shorter than the second, so only the first job can be
    // handed out again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const auto retaken = store_->ClaimJob("other", 60);
    ASSERT_TRUE(retaken);
    EXPECT_EQ(retaken->runId, first->runId);
    // Attempts count claims: one by "dead", one by "other".
    EXPECT_EQ(retaken->attempts, 2);
    // The worker that lost its lease comes back late: its result is not written.
    EXPECT_FALSE(store_->CompleteJob(first->runId, "dead", RunStatus::Verified, "", Figures("timed", 99, 9)));
    EXPECT_TRUE(store_->CompleteJob(first->runId, "other", RunStatus::Verified, "", Figures("timed", 50, 5)));
    // Even the holder cannot write twice: the time stays 50, not 70, and the board keeps its
    // single entry.
    EXPECT_FALSE(store_->CompleteJob(first->runId, "other", RunStatus::Verified, "", Figures("timed", 70, 5)));
    EXPECT_DOUBLE_EQ(store_->FindRun("d1")->figures.survivalSeconds, 50);
    EXPECT_EQ(store_->Counts().boardEntries, 1);

    EXPECT_TRUE(store_->CompleteJob(second->runId, "alive", RunStatus::Rejected, "kills differ", {}));
    EXPECT_EQ(store_->FindRun("d2")->status, RunStatus::Rejected);
    EXPECT_EQ(store_->FindRun("d2")->reason, "kills differ");
    EXPECT_EQ(store_->Counts().boardEntries, 1);  // a rejected run is no score
    // One job is verified and the other rejected; both are finished, so neither is handed out
    // again.
    EXPECT_FALSE(store_->ClaimJob("other", 60));
}

TEST_F(StoreTest, AReleasedJobIsPendingAgainWithItsAttemptUncounted) {
    Submit(Player("Ada"), "d1");
    const auto job = store_->ClaimJob("w", 60);
    ASSERT_TRUE(job);
    store_->ReleaseJob(job->runId, "someone else");  // not its lease: nothing changes
    // The job is still held by "w", which shows that the foreign release above had no effect.
    EXPECT_FALSE(store_->ClaimJob("w2", 60));
    store_->ReleaseJob(job->runId, "w");
    EXPECT_EQ(store_->FindRun("d1")->status, RunStatus::Pending);
    const auto again = store_->ClaimJob("w2", 60);
    ASSERT_TRUE(again);
    // The first claim made it 1, the release took that back, and this claim makes it 1 again
    // instead of 2.
    EXPECT_EQ(again->attempts, 1);
}

// Six threads share one store and drain a queue that is filled before they start, so a thread may
// stop at its first empty claim. Claiming and completing run outside the mutex to let the threads
// really compete; the mutex guards only the list of claimed ids.
TEST_F(StoreTest, ConcurrentWorkersClaimEachJobOnce) {
    const int64_t ada = Player("Ada");
    constexpr int kJobs = 120;
    for (int i = 0; i < kJobs; ++i) Submit(ada, "d" + std::to_string(i));
    std::mutex mutex;
    // A multiset keeps repeats, so a job claimed twice is not hidden.
    std::multiset<int64_t> claimed;
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w) {
        workers.emplace_back([&, w] {
            const std::string id = "w" + std::to_string(w);
            while (const auto job = store_->ClaimJob(id, 60)) {
                EXPECT_TRUE(store_->CompleteJob(job->runId, id, RunStatus::Verified, "", Figures("timed", 10, 1)));
                std::lock_guard lock(mutex);
                claimed.insert(job->runId);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(claimed.size(), static_cast<size_t>(kJobs));
    // 120 entries of which 120 are distinct: no job was claimed twice and none was left out.
    EXPECT_EQ(std::set<int64_t>(claimed.begin(), claimed.end()).size(), static_cast<size_t>(kJobs));
    EXPECT_EQ(store_->Counts().verified, kJobs);
}

// Every Submit is followed at once by its Verify, so each set of figures reaches the run just
// inserted.
TEST_F(StoreTest, BoardsRankByTimeThenKillsAndKeepTheBestOrTheFirstRankedDaily) {
    const int64_t ada = Player("Ada"), bob = Player("Bob"), cy = Player("Cy");
    Submit(ada, "a1");
    Verify(Figures("timed", 100, 10));
    Submit(bob, "b1");
    Verify(Figures("timed", 100, 20));  // same time, more kills: above Ada
    Submit(cy, "c1");
    Verify(Figures("timed", 50, 90));
    Submit(ada, "a2");
    Verify(Figures("timed", 80, 99));  // worse than Ada's best: the board keeps the best
    Submit(cy, "c2");
    Verify(Figures("timed", 200, 1));  // better: Cy's entry moves up

    // The final order is Cy with 200 seconds, Bob with 100 and 20 kills, Ada with 100 and 10.
    // Ada's 99 kills in the 80-second run do not help, because time is compared first.
    auto top = store_->BoardTop(ModeBoard("timed"), 0, 20);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].name, "Cy");
    EXPECT_EQ(top[0].digest, "c2");
    EXPECT_EQ(top[1].name, "Bob");
    EXPECT_EQ(top[2].name, "Ada");
    EXPECT_EQ(top[2].digest, "a1");
    EXPECT_EQ(top[2].rank, 3);
    EXPECT_EQ(store_->BoardRank(ModeBoard("timed"), ada), 3);
    EXPECT_EQ(store_->BoardRank(ModeBoard("timed"), cy), 1);
    // A player without an entry on a board has no rank at all, rather than a last place.
    EXPECT_FALSE(store_->BoardRank(ModeBoard("waves"), ada));
    // Skips one entry and asks for up to five: Bob and Ada remain. Ranks count from the top of the
    // whole board, so the first one returned is 2.
    const auto around = store_->BoardTop(ModeBoard("timed"), 1, 5);
    ASSERT_EQ(around.size(), 2u);
    EXPECT_EQ(around[0].rank, 2);

    // Daily: the first ranked attempt counts, a better later one does not; unranked never.
    Submit(ada, "ad1");
    Verify(Figures("daily", 30, 3, "2027-01-02"));
    Submit(ada, "ad2");
    Verify(Figures("daily", 300, 3, "2027-01-02"));
    Submit(bob, "bd1");
    RunFigures unranked = Figures("daily", 500, 3, "2027-01-02");
    // The day stays set and only the flag changes; with 500 seconds this run would otherwise lead
    // the day's board.
    unranked.ranked = false;
    Verify(unranked);
    const auto daily = store_->BoardTop(DailyBoard("2027-01-02"), 0, 20);
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0].digest, "ad1");
    // One entry each for Ada and Bob: the unranked run missing from the day's board does count
    // here.
    EXPECT_EQ(store_->BoardTop(ModeBoard("daily"), 0, 20).size(), 2u);  // all-time daily: best of each
}

}  // namespace
