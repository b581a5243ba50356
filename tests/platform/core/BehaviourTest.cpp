// Delayed calls on behaviours: scaled delay, deactivation, destruction, several pending calls.
#include <gtest/gtest.h>
#include "CoreTestSupport.h"
#include "platform/core/Engine.h"

using namespace platform;
using coretest::Frames;

namespace {

// Notes the frame number of each call, so the tests can check the exact frame and not just that a
// call happened.
class Caller : public Behaviour {
public:
    std::vector<uint64_t> calledAt;
    void SetDeactive() {
        calledAt.push_back(object().engine().frameCount());
        object().SetActive(false);
    }
    void Reactivate() {
        calledAt.push_back(object().engine().frameCount());
        object().SetActive(true);
    }
};

// The engine is declared before the behaviour because members are initialized in that order and
// `c` is created from `e`.
struct InvokeFixture : ::testing::Test {
    Engine e;
    Caller* c = e.CreateObject("c")->AddComponent<Caller>();
};

// At 60 frames a second 0.5 s is 30 frames: nothing after 29, the call on the 30th, and no pending
// entry left behind.
TEST_F(InvokeFixture, RunsOnFirstFrameAfterScaledDelay) {
    c->Invoke(&Caller::SetDeactive, "SetDeactive", 0.5f);
    EXPECT_EQ(e.pendingInvokeCount(c, "SetDeactive"), 1u);
    Frames(e, 29);
    EXPECT_TRUE(c->calledAt.empty());
    e.Step(coretest::kFrame);
    EXPECT_EQ(c->calledAt, (std::vector<uint64_t>{30}));
    EXPECT_EQ(e.pendingInvokeCount(), 0u);
}

TEST_F(InvokeFixture, ZeroDelayRunsNextFrameNotInTheCurrentOne) {
    c->Invoke(&Caller::SetDeactive, "SetDeactive", 0.0f);
    Frames(e, 1);
    EXPECT_EQ(c->calledAt, (std::vector<uint64_t>{1}));
}

// The delays fall on frames 6 and 12. The checks come at frames 7 and 13, one frame after each
// call, and the second call has to run while its own object is inactive.
TEST_F(InvokeFixture, NotCancelledByDeactivationSoAnObjectCanWakeItself) {
    c->Invoke(&Caller::SetDeactive, "SetDeactive", 0.1f);
    c->Invoke(&Caller::Reactivate, "Reactivate", 0.2f);
    Frames(e, 7);
    EXPECT_FALSE(c->object().activeSelf());
    Frames(e, 6);
    EXPECT_TRUE(c->object().activeSelf());
    EXPECT_EQ(c->calledAt, (std::vector<uint64_t>{6, 12}));
}

// Calls are not merged by name; each one keeps its own entry.
TEST_F(InvokeFixture, SeveralPendingCallsOfOneNameAllRun) {
    for (int i = 0; i < 3; ++i) c->Invoke(&Caller::Reactivate, "Reactivate", 0.1f);
    EXPECT_EQ(e.pendingInvokeCount(c, "Reactivate"), 3u);
    Frames(e, 7);
    EXPECT_EQ(c->calledAt.size(), 3u);
}

TEST_F(InvokeFixture, DroppedWhenObjectDestroyed) {
    c->Invoke(&Caller::Reactivate, "Reactivate", 0.1f);
    e.Destroy(&c->object());
    e.Step(coretest::kFrame);
    EXPECT_EQ(e.pendingInvokeCount(), 0u);
    Frames(e, 10);
    EXPECT_TRUE(c->calledAt.empty());
}

TEST_F(InvokeFixture, HaltedAtTimeScaleZero) {
    c->Invoke(&Caller::Reactivate, "Reactivate", 0.1f);
    e.holds().Take("frozen");
    // A hundred frames is far beyond the six the delay needs. After the release it still takes
    // those six, so the held frames count for nothing.
    Frames(e, 100);
    EXPECT_TRUE(c->calledAt.empty());
    e.holds().Release("frozen");
    Frames(e, 6);
    EXPECT_EQ(c->calledAt.size(), 1u);
}

// Scheduled first but due last, "Late" shows that due time decides; the two calls due together
// fall back to the order in which they were scheduled.
TEST_F(InvokeFixture, RunInDueOrderThenSchedulingOrder) {
    std::vector<int> order;
    c->ScheduleInvoke("Late", 0.2f, [&] { order.push_back(3); });
    c->ScheduleInvoke("Early", 0.1f, [&] { order.push_back(1); });
    c->ScheduleInvoke("EarlyToo", 0.1f, [&] { order.push_back(2); });
    Frames(e, 20);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
