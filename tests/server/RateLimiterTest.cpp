/*
 * Feeds the limiter made-up time points through Take, so no test has to sleep. An empty result
 * lets the request through; a value is the number of seconds to wait before trying again.
 */
#include "server/RateLimiter.h"
#include <gtest/gtest.h>

namespace {

using server::RateLimiter;
using namespace std::chrono_literals;

TEST(RateLimiter, AllowsTheBurstThenAsksToWaitUntilATokenIsBack) {
    RateLimiter limiter(6, 3);  // one every 10 s, three at once
    const auto start = RateLimiter::Clock::time_point{} + 1000s;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(limiter.Take("a", start)) << i;
    const auto wait = limiter.Take("a", start);
    ASSERT_TRUE(wait);
    EXPECT_EQ(*wait, 10);
    // At one token per 10 s, 4 s bring back 0.4 of a token, so 6 s remain. The value_or(0) makes
    // an unexpected pass fail the comparison.
    EXPECT_EQ(limiter.Take("a", start + 4s).value_or(0), 6);  // refusals cost nothing
    EXPECT_FALSE(limiter.Take("a", start + 10s));
    EXPECT_TRUE(limiter.Take("a", start + 10s));
}

TEST(RateLimiter, KeysAreCountedApart) {
    RateLimiter limiter(60, 1);
    const auto now = RateLimiter::Clock::time_point{} + 5s;
    EXPECT_FALSE(limiter.Take("10.0.0.1", now));
    EXPECT_TRUE(limiter.Take("10.0.0.1", now));
    EXPECT_FALSE(limiter.Take("10.0.0.2", now));
}

TEST(RateLimiter, ABucketRefillsOnlyToItsBurst) {
    RateLimiter limiter(60, 2);
    const auto now = RateLimiter::Clock::time_point{} + 5s;
    EXPECT_FALSE(limiter.Take("k", now));
    // An hour idle gives back two, not 3,600.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(limiter.Take("k", now + 3600s));
    EXPECT_TRUE(limiter.Take("k", now + 3600s));
}

}  // namespace
