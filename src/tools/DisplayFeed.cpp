#include "tools/DisplayFeed.h"
#include <iterator>

namespace hexfall {
namespace {
// Milliseconds: near-60 Hz frames with jitter, fast and slow ones, a frame of no time at all
// and a stall longer than the frames one display frame may run.
constexpr double kUnevenMs[] = {16.7, 9.1, 24.2, 4.0, 33.3, 16.6, 0.0, 12.5, 41.7, 7.0, 120.0, 16.6, 2.5, 21.0};
}  // namespace

double DisplayFeed::NextFrameSeconds() {
    if (hz_ != kUneven) return 1.0 / double(hz_);
    double ms = kUnevenMs[next_];
    next_ = (next_ + 1) % std::size(kUnevenMs);
    return ms / 1000.0;
}

}  // namespace hexfall
