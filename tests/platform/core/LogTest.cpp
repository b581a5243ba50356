/*
 * Checks which log lines are copied to stderr under each setting, and that lines stay in the log
 * whether or not they are printed.
 */
#include <gtest/gtest.h>
#include "platform/core/Log.h"

using platform::Log;

TEST(Log, WarningsAndErrorsReachStderrDebugLinesOnlyWhenAsked) {
    // Emptied first so that the count of 3 below covers this test's lines alone.
    Log::Clear();
    ::testing::internal::CaptureStderr();
    Log::Debug("a debug line");
    Log::Warning("a warning line");
    Log::Error("an error line");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[warning] a warning line\n[error] an error line\n");
    EXPECT_EQ(Log::Lines().size(), 3u) << "all kept in the log";

    // A static setting would outlast this test, so it is switched off again right after use.
    Log::SetEcho(true);
    ::testing::internal::CaptureStderr();
    Log::Debug("asked for");
    Log::SetEcho(false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[debug] asked for\n");

    Log::SetQuiet(true);
    ::testing::internal::CaptureStderr();
    Log::Error("for the log only");
    Log::SetQuiet(false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Log::Contains("for the log only"));
}
