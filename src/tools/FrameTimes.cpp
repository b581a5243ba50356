#include "tools/FrameTimes.h"
#include <algorithm>
#include <cmath>

namespace hexfall {

double FrameTimes::UpperEdge(int bin) { return kSmallestMs * std::pow(kBinWidth, double(bin)); }

void FrameTimes::Add(double ms) {
    if (!(ms >= 0)) ms = 0;  // a clock that went backwards, or nan
    // Bin b holds (UpperEdge(b - 1), UpperEdge(b)]; bin 0 everything up to kSmallestMs.
    int bin = ms <= kSmallestMs ? 0 : int(std::ceil(std::log(ms / kSmallestMs) / std::log(kBinWidth)));
    bin = std::clamp(bin, 0, kBins - 1);
    // Rounding in the logarithm may land a value on the bin next to its own.
    while (bin > 0 && ms <= UpperEdge(bin - 1)) --bin;
    while (bin < kBins - 1 && ms > UpperEdge(bin)) ++bin;
    ++bins_[size_t(bin)];
    ++count_;
    max_ = std::max(max_, ms);
}

double FrameTimes::Quantile(double q) const {
    if (count_ == 0) return 0;
    uint64_t rank = uint64_t(std::ceil(std::clamp(q, 0.0, 1.0) * double(count_)));
    rank = std::clamp<uint64_t>(rank, 1, count_);
    uint64_t seen = 0;
    for (int b = 0; b < kBins; ++b) {
        seen += bins_[size_t(b)];
        // The last bin is open above: what lands there is only bounded by the worst frame.
        if (seen >= rank) return b == kBins - 1 ? max_ : std::min(UpperEdge(b), max_);
    }
    return max_;
}

}  // namespace hexfall
