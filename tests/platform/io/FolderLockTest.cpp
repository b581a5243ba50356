/*
 * Checks that a folder has one lock holder at a time: a second request waits out its time limit
 * and then fails as Busy. A lock is let go when its owner is destroyed, and a request for several
 * folders takes them all or keeps none. Each request is made in this one process, so the lock has
 * to exclude its own process too.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include "platform/io/FolderLock.h"
#include "support/TempDir.h"

using platform::FolderLock;
using namespace std::chrono;

TEST(FolderLock, ASecondHolderWaitsThenFailsAndGetsItOnceReleased) {
    testing_support::TempDir dir;
    auto first = FolderLock::Acquire(dir.path(), milliseconds(0));
    ASSERT_TRUE(first.ok()) << first.error();

    const auto t0 = steady_clock::now();
    auto second = FolderLock::Acquire(dir.path(), milliseconds(150));
    EXPECT_FALSE(second.ok());
    EXPECT_GE(steady_clock::now() - t0, milliseconds(150)) << "it waited before giving up";
    EXPECT_NE(second.error().find("is in use by another running game or save command"), std::string::npos)
        << second.error();
    EXPECT_NE(second.error().find(dir.path()), std::string::npos);
    EXPECT_EQ(second.fault(), platform::IoFault::Busy);

    { FolderLock released = std::move(first.value()); }
    // The lock was moved into a block-local object that has just been destroyed. That first still
    // exists shows the move carried ownership with it.
    EXPECT_TRUE(FolderLock::Acquire(dir.path(), milliseconds(0)).ok());

    auto missing = FolderLock::Acquire(dir.File("none"), milliseconds(0));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("cannot lock"), std::string::npos);
    // A missing folder is told apart from a busy one, as waiting would not help.
    EXPECT_NE(missing.fault(), platform::IoFault::Busy);
}

TEST(FolderLock, SeveralFoldersAreTakenAllOrNoneAndOneFolderUnderTwoNamesCountsOnce) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.File("a"));
    std::filesystem::create_directories(dir.File("b"));
    // The link's target is relative, so it resolves beside the link, to the same folder as "a".
    std::filesystem::create_directory_symlink("a", dir.File("also-a"));

    // "a" twice, under another name: a lock that waited on itself would fail here.
    auto both = FolderLock::Acquire({dir.File("a"), dir.File("also-a"), dir.File("b")}, milliseconds(0));
    ASSERT_TRUE(both.ok()) << both.error();
    // Holding the set also blocks a request for one of its folders alone.
    EXPECT_FALSE(FolderLock::Acquire(dir.File("b"), milliseconds(0)).ok());
    { FolderLock released = std::move(both.value()); }

    // One of them busy: the other is not kept locked either.
    auto holdB = FolderLock::Acquire(dir.File("b"), milliseconds(0));
    ASSERT_TRUE(holdB.ok());
    // "a" is free and "b" is not, so whatever was taken of "a" must be given back on failure.
    auto refused = FolderLock::Acquire({dir.File("a"), dir.File("b")}, milliseconds(60));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.fault(), platform::IoFault::Busy);
    EXPECT_NE(refused.error().find(dir.File("b")), std::string::npos) << refused.error();
    EXPECT_TRUE(FolderLock::Acquire(dir.File("a"), milliseconds(0)).ok()) << "a was let go";
}
