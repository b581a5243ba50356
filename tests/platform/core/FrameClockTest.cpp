/*
 * Feeds made-up display times to a FrameClock and checks how many frames of a sixtieth of a second
 * each one makes due. The clock carries unused time from call to call, so the order of calls
 * within a test matters and each test or case starts with a new clock. Feed collects the counts
 * and Sum adds them up.
 */
#include "platform/core/FrameClock.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// Feeds `seconds` display frames in turn (cycling) and returns the frames each made due.
std::vector<int> Feed(FrameClock& clock, const std::vector<double>& seconds, size_t displayFrames) {
    std::vector<int> due;
    for (size_t i = 0; i < displayFrames; ++i) due.push_back(clock.FramesDue(seconds[i % seconds.size()]));
    return due;
}

int Sum(const std::vector<int>& v) {
    int n = 0;
    for (int d : v) n += d;
    return n;
}

TEST(FrameClock, EveryDisplayRateRunsSixtyFramesASecond) {
    struct Case { const char* display; std::vector<double> frameSeconds; size_t displayFrames; int lowest, highest; };
    const Case cases[] = {
        {"30 Hz", {1.0 / 30}, 30, 2, 2},
        {"60 Hz", {1.0 / 60}, 60, 1, 1},
        // Timer jitter around 60 Hz must not make frames of none and two.
        {"60 Hz with jitter", {0.0168, 0.0165, 0.0167, 0.01662}, 60, 1, 1},
        {"60 Hz in single precision", {double(1.0f / 60.0f)}, 60, 1, 1},
        {"90 Hz", {1.0 / 90}, 90, 0, 1},
        {"120 Hz", {1.0 / 120}, 120, 0, 1},
        {"144 Hz", {1.0 / 144}, 144, 0, 1},
    };
    for (const auto& c : cases) {
        FrameClock clock;
        std::vector<int> due = Feed(clock, c.frameSeconds, c.displayFrames);
        double fed = 0;
        for (size_t i = 0; i < c.displayFrames; ++i) fed += c.frameSeconds[i % c.frameSeconds.size()];
        // Over one second at 144 Hz the sum must be close to 60. One frame either way is allowed,
        // because the first display frame runs one before its time has passed.
        EXPECT_NEAR(Sum(due), fed * 60, 1.0) << c.display;
        EXPECT_EQ(*std::min_element(due.begin(), due.end()), c.lowest) << c.display;
        EXPECT_EQ(*std::max_element(due.begin(), due.end()), c.highest) << c.display;
        EXPECT_EQ(clock.droppedFrames(), 0u) << c.display;
    }
    // 120 Hz alternates: one frame, then a display frame that shows it again.
    FrameClock clock;
    EXPECT_EQ(Feed(clock, {1.0 / 120}, 6), (std::vector<int>{1, 0, 1, 0, 1, 0}));
}

TEST(FrameClock, AStallRunsAFewFramesAndDropsTheRest) {
    FrameClock clock;
    EXPECT_EQ(clock.FramesDue(1.0 / 60), 1);
    // Half a second is worth 30 frames; those above the limit are counted as dropped and not owed
    // later.
    EXPECT_EQ(clock.FramesDue(0.5), FrameClock::kMaxFramesPerDisplayFrame);
    EXPECT_EQ(clock.droppedFrames(), uint64_t(30 - FrameClock::kMaxFramesPerDisplayFrame));
    EXPECT_EQ(clock.FramesDue(1.0 / 60), 1) << "nothing of the stall is left to catch up";
    // Absurd times are a stall too, or no time at all.
    EXPECT_EQ(clock.FramesDue(1e300), FrameClock::kMaxFramesPerDisplayFrame);
    // NaN and negative times count as no time and must leave the clock usable, as the next call
    // shows.
    EXPECT_EQ(clock.FramesDue(std::nan("")), 0);
    EXPECT_EQ(clock.FramesDue(-1), 0);
    EXPECT_EQ(clock.FramesDue(1.0 / 60), 1);
}

TEST(FrameClock, TheFirstDisplayFrameAndTheOneAfterARestartRunAFrameAtOnce) {
    FrameClock clock;
    EXPECT_EQ(clock.FramesDue(1.0 / 144), 1) << "a new scene is drawn after its first frame, never before";
    EXPECT_EQ(clock.FramesDue(1.0 / 144), 0);
    EXPECT_EQ(clock.FramesDue(1.0 / 144), 0);
    // Each 144 Hz display frame is worth 0.417 of a frame. Counted from the first frame, the
    // shares are 0.417, 0.833 and 1.25, so the third completes one.
    EXPECT_EQ(clock.FramesDue(1.0 / 144), 1);
    EXPECT_EQ(clock.FramesDue(0.010), 0);
    clock.Restart();
    EXPECT_DOUBLE_EQ(clock.lag(), 0) << "a load's time is not made up";
    // A frame runs even though no time has passed, and the next full display frame still brings
    // exactly one.
    EXPECT_EQ(clock.FramesDue(0), 1);
    EXPECT_EQ(clock.FramesDue(1.0 / 60), 1);
}

}  // namespace
}  // namespace platform
