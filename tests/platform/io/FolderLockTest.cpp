/*
 * Checks that a folder lock has one holder at a time: a second Acquire waits out its time limit
 * and reports Busy, the lock is free again once its holder is destroyed, and a folder that does
 * not exist gives a different fault.
 */
#include <gtest/gtest.h>
#include <chrono>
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
    // The holder was moved into the block above and destroyed at its closing brace, so no waiting
    // is needed.
    EXPECT_TRUE(FolderLock::Acquire(dir.path(), milliseconds(0)).ok());

    auto missing = FolderLock::Acquire(dir.File("none"), milliseconds(0));
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("cannot lock"), std::string::npos);
    EXPECT_NE(missing.fault(), platform::IoFault::Busy);
}
