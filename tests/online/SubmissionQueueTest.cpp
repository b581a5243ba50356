/*
 * Puts runs into a SubmissionQueue on a scratch folder, then looks at what the folder and later
 * queues on it still hold. Add returns a key for the bytes it stores, and Keys, Read and Remove
 * work from that key, so the tests carry keys from one queue object to the next to imitate a
 * restart. The damage test writes to the entry files behind the queue's back and counts log
 * warnings, which is why it clears the shared log first.
 */
#include "online/SubmissionQueue.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "support/TempDir.h"

namespace hexfall {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

size_t WarningsContaining(const std::string& part) {
    size_t n = 0;
    for (const auto& line : platform::Log::Lines())
        if (line.level == platform::LogLevel::Warning && line.text.find(part) != std::string::npos) ++n;
    return n;
}

TEST(SubmissionQueue, KeepsRunsAcrossRestartsOnceEachOldestFirst) {
    testing_support::TempDir dir;
    const std::string folder = dir.path() + "/online/queue";
    std::string first, second;
    {
        SubmissionQueue queue(folder);
        first = queue.Add(Bytes("run one")).value();
        second = queue.Add(Bytes("run two")).value();
        // Equal bytes give back the first key and add no entry, so the reopened queue below lists
        // two keys, not three.
        EXPECT_EQ(queue.Add(Bytes("run one")).value(), first);  // the same run again
    }
    SubmissionQueue reopened(folder);  // the game started again
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{first, second}));
    EXPECT_EQ(reopened.Read(second).value(), Bytes("run two"));
    reopened.Remove(first);
    // A third queue on the same folder shows that Remove reached the disk and not just the memory
    // of `reopened`.
    EXPECT_EQ(SubmissionQueue(folder).Keys(), std::vector<std::string>{second});
}

TEST(SubmissionQueue, ADamagedEntryIsSetAsideWithAWarningAndTheOthersStay) {
    testing_support::TempDir dir;
    const std::string folder = dir.path() + "/queue";
    SubmissionQueue queue(folder);
    const std::string kept = queue.Add(Bytes("a good run")).value();
    const std::string hurt = queue.Add(Bytes("a run whose file breaks")).value();
    const std::string cut = queue.Add(Bytes("a run cut short")).value();
    // One file overwritten with something else, one cut off, and a half-written temporary left
    // by a crash (which is not an entry at all).
    platform::WriteFileAtomic(folder + "/" + hurt + ".run", Bytes("not a queued run"), false);
    std::filesystem::resize_file(folder + "/" + cut + ".run", 25);
    std::ofstream(folder + "/" + kept + ".run.tmp123") << "half";
    // Cleared after the damage is done, so the two warnings counted below come from the Keys()
    // call alone: one for `hurt`, one for `cut`.
    platform::Log::Clear();
    EXPECT_EQ(queue.Keys(), std::vector<std::string>{kept});
    EXPECT_EQ(WarningsContaining("a queued run is damaged"), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + hurt + ".run.damaged"));  // kept for a look, not lost
    EXPECT_EQ(queue.Read(kept).value(), Bytes("a good run"));
}

TEST(SubmissionQueue, SaysWhyARunCannotBeQueued) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() + "/file") << "in the way";
    // The parent of this folder is a regular file. Construction still succeeds, and the failure
    // comes back as the result of Add.
    SubmissionQueue queue(dir.path() + "/file/queue");  // its folder cannot be made
    const auto added = queue.Add(Bytes("run"));
    ASSERT_FALSE(added);
    EXPECT_FALSE(added.error().empty());
}

}  // namespace
}  // namespace hexfall
