// The run report's frame-time figures from fixed bins: within 1 % of the exact order
// statistics, whatever the spread, and the worst frame exact.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>
#include "tools/FrameTimes.h"

namespace hexfall {
namespace {

// The nearest-rank quantile: the smallest value with at least a share q of the list at or below
// it. For 20001 values and q = 0.5 the rank is ceil(10000.5) = 10001, so index 10000, the middle
// one. The list must be sorted already and not empty, since the clamp needs an upper bound of at
// least 1.
double Exact(std::vector<double> sorted, double q) {
    size_t rank = std::clamp<size_t>(size_t(std::ceil(q * double(sorted.size()))), 1, sorted.size());
    return sorted[rank - 1];
}

TEST(FrameTimes, QuantilesAreWithinOnePercentOfTheExactOnes) {
    // One seeded generator feeds the spreads in turn, so their order is part of what each one
    // draws.
    std::mt19937_64 random(7);
    struct Spread { const char* name; std::function<double()> draw; };
    std::lognormal_distribution<double> typical(std::log(0.25), 0.4);
    std::exponential_distribution<double> spiky(1.0 / 40);
    std::uniform_real_distribution<double> wide(0.0, 5000.0);
    const Spread spreads[] = {
        {"typical frames", [&] { return typical(random); }},
        {"stress frames", [&] { return 5 + spiky(random); }},
        {"wide", [&] { return wide(random); }},
        {"one value", [] { return 0.161; }},
    };
    for (const Spread& s : spreads) {
        SCOPED_TRACE(s.name);
        FrameTimes times;
        std::vector<double> all;
        for (int i = 0; i < 20001; ++i) {
            double ms = s.draw();
            times.Add(ms);
            all.push_back(ms);
        }
        std::sort(all.begin(), all.end());
        EXPECT_EQ(times.count(), all.size());
        EXPECT_EQ(times.max(), all.back());
        for (double q : {0.01, 0.5, 0.9, 0.99, 1.0}) {
            double exact = Exact(all, q);
            // The error may go one way only: never below the exact value, and above it by at most
            // the factor of one bin. The tiny addend leaves room for rounding.
            EXPECT_GE(times.Quantile(q), exact) << q;
            EXPECT_LE(times.Quantile(q), exact * FrameTimes::kBinWidth + 1e-12) << q;
        }
    }
}

TEST(FrameTimes, EdgesAndStrangeTimes) {
    FrameTimes none;
    EXPECT_EQ(none.Median(), 0);
    EXPECT_EQ(none.max(), 0);
    FrameTimes odd;
    // Zero, negative and NaN times count as frames too. The median of five is rank 3, which falls
    // among the four small or strange ones; 1e12 holds rank 5 alone.
    for (double ms : {0.0, -3.0, std::nan(""), 1e-9, 1e12}) odd.Add(ms);
    EXPECT_EQ(odd.count(), 5u);
    EXPECT_EQ(odd.max(), 1e12) << "the worst frame is kept exactly, past the last bin too";
    EXPECT_LE(odd.Median(), FrameTimes::kSmallestMs);
    EXPECT_EQ(odd.Quantile(1.0), 1e12);
}

}  // namespace
}  // namespace hexfall
