#include <gtest/gtest.h>
#include "support/HeroRig.h"

namespace hexfall {
namespace {
using test::HeroRig;

TEST(TimerController, ClockText) {
    struct Case { float t; const char* text; const char* score; };
    // Fractions are cut, not rounded, so 599.5 gives 09:59. Minutes do not roll over into hours:
    // 6005 is 100 * 60 + 5 and shows as 100:05.
    const Case cases[] = {
        {0, "00:00", "00:00"},     {9.99f, "00:09", "00:09"}, {67.9f, "01:07", "01:07"},
        {599.5f, "09:59", "09:59"}, {600, "10:00", "10:00"},  {754, "12:34", "12:34"},
        {6005, "100:05", "100:05"},
    };
    platform::Engine engine;
    auto* timer = TimerController::Instance();
    for (const auto& c : cases) {
        EXPECT_EQ(TimerController::ClockText(c.t), c.text) << c.t;
        timer->DisplayTime(c.t);
        EXPECT_EQ(timer->finalTextScore, c.score) << c.t;
    }
    EXPECT_FLOAT_EQ(timer->minutes, 100);
    EXPECT_FLOAT_EQ(timer->seconds, 5);
}

TEST(TimerController, CountsScaledTimeOnly) {
    HeroRig rig;
    auto& timer = rig.timer();
    EXPECT_EQ(timer.timeText->text, "00:00");
    rig.Run(61);
    EXPECT_NEAR(timer.timeDuration, 61 + test::kFrame, 1e-3f);
    EXPECT_EQ(timer.timeText->text, "01:01");
    platform::Time::holds().Take("frozen");
    float frozen = timer.timeDuration;
    rig.Run(5);
    EXPECT_EQ(timer.timeDuration, frozen);
    platform::Time::holds().Release("frozen");
    rig.Run(2);
    EXPECT_NEAR(timer.timeDuration, frozen + 2, 1e-3f);
}

// Two hours of frames show two hours: the clock counts frames instead of summing float frame
// times (which showed 7,183.2 s here), and the best time and the reward read it.
TEST(TimerController, TwoHoursOfFramesShowExactlyTwoHours) {
    platform::Engine engine;
    auto* timer = TimerController::Instance();
    timer->timeText = timer->object().AddComponent<platform::TextLabel>();
    const int frames = 7200 * 60;
    for (int i = 0; i < frames; ++i) engine.Step(platform::Engine::kFrameSeconds);
    EXPECT_EQ(timer->timeDuration, 7200.0f);
    EXPECT_EQ(timer->timeText->text, "120:00");
    EXPECT_EQ(timer->finalTextScore, "120:00");

    // Held frames add nothing.
    engine.holds().Take("pause");
    for (int i = 0; i < 600; ++i) engine.Step(platform::Engine::kFrameSeconds);
    EXPECT_EQ(timer->timeDuration, 7200.0f);
    // A time set from outside is where the count goes on from.
    timer->timeDuration = 300;
    engine.holds().Release("pause");
    for (int i = 0; i < 60; ++i) engine.Step(platform::Engine::kFrameSeconds);
    EXPECT_EQ(timer->timeDuration, 301.0f);
}

}  // namespace
}  // namespace hexfall
