// Signals: routines sleep until fired, resume on the next frame, and a stopped one stays asleep.
#include <gtest/gtest.h>
#include "CoreTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Signal.h"

using namespace platform;
using coretest::Frames;

namespace {

class Sleeper : public Behaviour {
public:
    int wakes = 0;
    uint64_t wokeAtFrame = 0;
    Routine WaitFor(Signal& s, int times) {
        for (int i = 0; i < times; ++i) {
            co_await s;
            ++wakes;
            wokeAtFrame = object().engine().frameCount();
        }
    }
};

struct SignalFixture : ::testing::Test {
    Engine e;
    Signal signal;
    Sleeper* a = e.CreateObject("a")->AddComponent<Sleeper>();
    Sleeper* b = e.CreateObject("b")->AddComponent<Sleeper>();
};

TEST_F(SignalFixture, SleepsUntilFiredAndWakesEveryWaiterOnTheNextFrame) {
    a->StartRoutine(a->WaitFor(signal, 2));
    b->StartRoutine(b->WaitFor(signal, 1));
    Frames(e, 30);
    EXPECT_EQ(a->wakes + b->wakes, 0) << "no time-out: only a fire wakes";
    EXPECT_EQ(signal.waiting(), 2u);
    uint64_t firedAt = e.frameCount();
    signal.Fire();
    EXPECT_EQ(a->wakes, 0) << "not inside the fire";
    Frames(e, 1);
    EXPECT_EQ(a->wakes, 1);
    EXPECT_EQ(b->wakes, 1);
    EXPECT_GT(a->wokeAtFrame, firedAt);
    // Only the routines waiting at the fire wake: a's second wait needs a second fire.
    EXPECT_EQ(signal.waiting(), 1u);
    Frames(e, 5);
    EXPECT_EQ(a->wakes, 1);
    signal.Fire();
    signal.Fire();  // nobody waits for the second
    Frames(e, 3);
    EXPECT_EQ(a->wakes, 2);
    EXPECT_EQ(e.liveRoutineCount(), 0u);
}

TEST_F(SignalFixture, AStoppedOrDeactivatedWaiterStaysAsleep) {
    RoutineHandle h = a->StartRoutine(a->WaitFor(signal, 1));
    b->StartRoutine(b->WaitFor(signal, 1));
    a->StopRoutine(h);
    b->object().SetActive(false);
    // A routine started afterwards (it may take a freed slot) waits on its own signal only.
    Sleeper* c = e.CreateObject("c")->AddComponent<Sleeper>();
    Signal other;
    c->StartRoutine(c->WaitFor(other, 1));
    signal.Fire();
    Frames(e, 3);
    EXPECT_EQ(a->wakes + b->wakes + c->wakes, 0);
    other.Fire();
    Frames(e, 1);
    EXPECT_EQ(c->wakes, 1);
}

}  // namespace
