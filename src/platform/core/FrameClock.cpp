#include "platform/core/FrameClock.h"
#include <cmath>

namespace platform {
namespace {
// Banked sums of frame lengths round a little below a whole frame now and then.
constexpr double kSlackSeconds = 1e-9;
// Beyond this a display frame is a stall whatever the cap; it keeps the sums small.
constexpr double kLongestDisplayFrame = 1.0;
}  // namespace

int FrameClock::FramesDue(double realSeconds) {
    if (!(realSeconds > 0)) realSeconds = 0;  // also NaN
    if (realSeconds > kLongestDisplayFrame) realSeconds = kLongestDisplayFrame;
    double whole = std::round(realSeconds / kFrameSeconds);
    if (whole >= 1 && std::fabs(realSeconds - whole * kFrameSeconds) < kSnapSeconds) realSeconds = whole * kFrameSeconds;

    banked_ += realSeconds;
    int due = 0;
    while (due < kMaxFramesPerDisplayFrame && banked_ + kSlackSeconds >= kFrameSeconds) {
        banked_ -= kFrameSeconds;
        ++due;
    }
    if (banked_ + kSlackSeconds >= kFrameSeconds) {
        dropped_ += uint64_t((banked_ + kSlackSeconds) / kFrameSeconds);
        banked_ = 0;
    }
    if (banked_ < 0) banked_ = 0;
    if (due == 0 && firstFrameAtOnce_) {
        due = 1;
        banked_ = 0;
    }
    firstFrameAtOnce_ = false;
    return due;
}

void FrameClock::Restart() {
    banked_ = 0;
    firstFrameAtOnce_ = true;
}

}  // namespace platform
