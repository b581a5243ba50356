// The shared generator: ranges, ends, and repeatability from a seed.
#include <gtest/gtest.h>
#include <set>
#include "platform/core/Random.h"

using platform::RandomGenerator;

TEST(RandomGenerator, IntRangeExcludesUpperEndAndReachesEveryValue) {
    RandomGenerator r(7);
    std::set<int> seen;
    // The seed is fixed, so the draws repeat from run to run, and 1000 of them are ample to hit
    // three values.
    for (int i = 0; i < 1000; ++i) seen.insert(r.Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    std::set<int> negative;
    for (int i = 0; i < 1000; ++i) negative.insert(r.Range(-2, 1));
    EXPECT_EQ(negative, (std::set<int>{-2, -1, 0}));
}

TEST(RandomGenerator, IntRangeEdgeCases) {
    RandomGenerator r(7);
    EXPECT_EQ(r.Range(5, 5), 5);
    // Equal or reversed bounds give the first argument back.
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 2^32 - 1, does not fit into an int, so computing it in plain
        // int arithmetic would overflow.
        int v = r.Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX);
    }
}

TEST(RandomGenerator, FloatRangeStaysInsideBothEnds) {
    RandomGenerator r(11);
    // Both start inside the range, so the checks after the loop pass only if draws really came
    // close to each end.
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = r.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -1.49f);
    EXPECT_GT(hi, 2.49f);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
    // A range no wider than float rounding still never leaves its ends.
    for (int i = 0; i < 1000; ++i) {
        // 1.0000001f is the next float after 1, so there is no value in between and rounding has
        // to land on one of the two.
        float v = r.Range(1.0f, 1.0000001f);
        ASSERT_TRUE(v == 1.0f || v == 1.0000001f) << v;
    }
}

TEST(RandomGenerator, SameSeedSameSequenceOtherSeedOtherSequence) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
    // Seeding again must discard the state left by the 100 draws and restart the sequence.
    a.Seed(42);
    RandomGenerator fresh(42);
    EXPECT_EQ(a.Range(0.0f, 1.0f), fresh.Range(0.0f, 1.0f));
    EXPECT_EQ(a.seed(), 42u);
}
