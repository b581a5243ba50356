#pragma once
// The median, 99th percentile and worst of a run's per-frame step times, in memory that does
// not grow with the run: a count per bin of 1 % width instead of every frame's time (an hour
// kept 216,000 of them, and sorting copies of them at the end took twice as much again).
#include <array>
#include <cstdint>

namespace hexfall {

class FrameTimes {
public:
    void Add(double ms);
    uint64_t count() const { return count_; }
    double max() const { return max_; }
    double Median() const { return Quantile(0.5); }
    // The smallest time at least a share `q` of the frames took no longer than: exact to within
    // one bin, 1 %, and never beyond the worst frame.
    double Quantile(double q) const;

    static constexpr double kSmallestMs = 1e-4;  // faster frames count as this
    static constexpr double kBinWidth = 1.01;    // each bin's upper edge over its lower
    static constexpr int kBins = 2400;           // up to about 2 million milliseconds

private:
    static double UpperEdge(int bin);
    std::array<uint64_t, kBins> bins_{};
    uint64_t count_ = 0;
    double max_ = 0;
};

}  // namespace hexfall
