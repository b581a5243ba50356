// Timers: woken in one order with routines' waits, never in the frame they start, and gone with
// their owner's routines.
#include <gtest/gtest.h>
#include "CoreTestSupport.h"
#include "platform/core/Engine.h"

using namespace platform;
using coretest::Frames;
using coretest::kFrame;

namespace {

// Timers and routines write to the same trace, so their order relative to each other can be
// checked.
class Waker : public Behaviour {
public:
    // Borrowed from the test and written to without a check, so it must be set before the first
    // wake-up.
    std::vector<std::string>* trace = nullptr;
    void OnTimer(uint64_t payload) override { trace->push_back("timer " + std::to_string(payload)); }
    Routine Once(float wait, std::string name) {
        co_await WaitSeconds{wait};
        trace->push_back(name);
    }
};

struct EngineTimer : ::testing::Test {
    Engine engine;
    std::vector<std::string> trace;
    Waker* waker = nullptr;
    void SetUp() override {
        waker = engine.CreateObject("Waker")->AddComponent<Waker>();
        waker->trace = &trace;
    }
};

// The 0.25 s timer was started last but is due first. The other three are due together and wake in
// the order they were started, whether timer or routine.
TEST_F(EngineTimer, WakesInOneOrderWithRoutinesByDueTimeThenStart) {
    waker->StartRoutine(waker->Once(0.5f, "routine a"));
    waker->StartTimer(0.5f, 1);
    waker->StartRoutine(waker->Once(0.5f, "routine b"));
    waker->StartTimer(0.25f, 2);
    Frames(engine, 40);
    EXPECT_EQ(trace, (std::vector<std::string>{"timer 2", "routine a", "timer 1", "routine b"}));
    EXPECT_EQ(engine.pendingTimerCount(), 0u);
}

TEST_F(EngineTimer, AWaitShorterThanAFrameWakesTheNextFrame) {
    waker->StartTimer(0.001f, 7);
    // Starting a timer never calls OnTimer on the spot, however short the wait.
    EXPECT_TRUE(trace.empty());
    engine.Step(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"timer 7"}));
}

TEST_F(EngineTimer, EndsWithTheOwnersRoutines) {
    waker->StartTimer(0.1f, 1);
    waker->StartTimer(0.2f, 2);
    // Deactivating drops both timers at once, and reactivating does not bring them back.
    waker->object().SetActive(false);
    EXPECT_EQ(engine.pendingTimerCount(), 0u);
    waker->object().SetActive(true);
    waker->StartTimer(0.1f, 3);  // takes a freed place; the old heap entries stay stale
    Frames(engine, 30);
    EXPECT_EQ(trace, (std::vector<std::string>{"timer 3"}));
    waker->StartTimer(0.1f, 4);
    engine.Destroy(&waker->object());
    Frames(engine, 30);
    // Still one line, so timer 4 went with its destroyed owner.
    EXPECT_EQ(trace.size(), 1u);
    // Inactive owners start none.
    auto* idle = engine.CreateObject("Idle")->AddComponent<Waker>();
    idle->trace = &trace;
    idle->object().SetActive(false);
    idle->StartTimer(0.1f, 5);
    EXPECT_EQ(engine.pendingTimerCount(), 0u);
}

}  // namespace
