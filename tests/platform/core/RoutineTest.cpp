// Timed routines: start, stop, ownership, the four waits and the time scale.
#include <gtest/gtest.h>
#include "CoreTestSupport.h"
#include "platform/core/Engine.h"

using namespace platform;
using coretest::Frames;
using coretest::kFrame;

namespace {

class Runner : public Behaviour {
public:
    std::vector<std::string> trace;
    int ticks = 0;
    // 0 stands for "not resumed yet"; the first Step is frame 1.
    uint64_t resumedAtFrame = 0;

    // "start" is traced before the first wait, which lets a test see whether the body ran at all;
    // each finished wait then adds one tick.
    Routine Counting(float wait) {
        trace.push_back("start");
        while (true) {
            co_await WaitSeconds{wait};
            ++ticks;
        }
    }
    Routine Real(float wait) {
        while (true) {
            co_await WaitRealSeconds{wait};
            ++ticks;
        }
    }
    Routine EveryFrame() {
        while (true) {
            co_await NextFrame{};
            ++ticks;
        }
    }
    Routine OnceAfter(float wait) {
        co_await WaitSeconds{wait};
        resumedAtFrame = object().engine().frameCount();
    }
    Routine PhysicsWait() {
        trace.push_back("before");
        co_await NextPhysicsStep{};
        trace.push_back("physics step " + std::to_string(object().engine().physicsStepCount()) + " dt " +
                        std::to_string(Time::deltaTime()));
    }
    // Going inactive does not cut the body short: it runs on to the next co_await and is ended
    // there, so the last line is not reached.
    Routine DeactivateSelf() {
        trace.push_back("step 1");
        object().SetActive(false);
        trace.push_back("after deactivation");
        co_await NextFrame{};
        trace.push_back("must not run");
    }
    // Starts n routines while this one is itself running, so the engine's list of routines grows
    // in the middle of a step. The two later traces show that this routine still resumes properly
    // afterwards.
    Routine StartsMany(int n) {
        for (int i = 0; i < n; ++i) StartRoutine(EveryFrame());
        co_await NextFrame{};
        trace.push_back("resumed");
        co_await NextFrame{};
        trace.push_back("resumed again");
    }
    Routine Finite() {
        co_await NextFrame{};
        ++ticks;
    }
};

struct RoutineFixture : ::testing::Test {
    // Declared before a and b because members are initialised in order and both are created
    // through the engine.
    Engine e;
    Runner* a = e.CreateObject("a")->AddComponent<Runner>();
    Runner* b = e.CreateObject("b")->AddComponent<Runner>();
};

TEST_F(RoutineFixture, StartRunsFirstStepAtOnceAndStopEndsIt) {
    RoutineHandle h = a->StartRoutine(a->Counting(0.1f));
    EXPECT_EQ(a->trace, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(h);
    EXPECT_TRUE(e.IsRunning(h));
    Frames(e, 7);  // 0.1167 s
    // 7/60 s passes the 0.1 s wait once and is still short of a second one.
    EXPECT_EQ(a->ticks, 1);
    a->StopRoutine(h);
    EXPECT_FALSE(h) << "stopping clears the caller's handle";
    Frames(e, 60);
    EXPECT_EQ(a->ticks, 1);
    EXPECT_EQ(e.liveRoutineCount(), 0u);
}

TEST_F(RoutineFixture, StaleHandleDoesNotStopAReusedSlot) {
    RoutineHandle first = a->StartRoutine(a->Finite());
    // Finite ends in the first of these frames, which leaves its slot free for the next routine to
    // take.
    Frames(e, 2);
    EXPECT_FALSE(e.IsRunning(first));
    RoutineHandle second = a->StartRoutine(a->EveryFrame());
    // The old handle must match nothing now, even if the second routine sits in the same slot.
    e.StopRoutine(first);
    EXPECT_TRUE(e.IsRunning(second));
    EXPECT_NE(first, second);
}

TEST_F(RoutineFixture, BelongsToTheBehaviourThatStartedIt) {
    // A starts B's method: B's object going away does not end it, A's does.
    a->StartRoutine(b->EveryFrame());
    Frames(e, 3);
    EXPECT_EQ(b->ticks, 3);
    b->object().SetActive(false);
    Frames(e, 3);
    EXPECT_EQ(b->ticks, 6);
    a->object().SetActive(false);
    Frames(e, 3);
    EXPECT_EQ(b->ticks, 6);
    a->object().SetActive(true);
    Frames(e, 3);
    EXPECT_EQ(b->ticks, 6) << "reactivation does not bring a routine back";
}

TEST_F(RoutineFixture, DisablingTheBehaviourKeepsItsRoutines) {
    a->StartRoutine(a->EveryFrame());
    // Disabling the behaviour is weaker than deactivating its object: only the latter ends
    // routines.
    a->SetEnabled(false);
    Frames(e, 3);
    EXPECT_EQ(a->ticks, 3);
}

TEST_F(RoutineFixture, EndsWhenOwnerDestroyed) {
    a->StartRoutine(a->EveryFrame());
    e.Destroy(&a->object());
    Frames(e, 3);
    EXPECT_EQ(a->ticks, 1) << "runs in the frame of the destroy, then ends";
    EXPECT_EQ(e.liveRoutineCount(), 0u);
}

TEST_F(RoutineFixture, RoutineThatDeactivatesItsObjectEndsAtNextWait) {
    RoutineHandle h = a->StartRoutine(a->DeactivateSelf());
    // The first step runs inside StartRoutine and reaches its wait with the object already
    // inactive, so the routine is over before the call returns.
    EXPECT_FALSE(e.IsRunning(h));
    // Active again, so a routine that was merely suspended would show itself by tracing "must not
    // run".
    a->object().SetActive(true);
    Frames(e, 3);
    EXPECT_EQ(a->trace, (std::vector<std::string>{"step 1", "after deactivation"}));
    EXPECT_EQ(e.liveRoutineCount(), 0u);
}

TEST_F(RoutineFixture, StartOnInactiveObjectDoesNothing) {
    a->object().SetActive(false);
    RoutineHandle h = a->StartRoutine(a->Counting(0.1f));
    EXPECT_FALSE(h);
    // Not even the first step ran: calling Counting only creates the routine, and StartRoutine is
    // what sets it going.
    EXPECT_TRUE(a->trace.empty());
}

TEST_F(RoutineFixture, ScaledWaitsHaltAtTimeScaleZeroRealWaitsGoOn) {
    a->StartRoutine(a->Counting(0.5f));
    b->StartRoutine(b->Real(0.5f));
    e.holds().Take("frozen");
    // 60 frames are one real second, which is two real waits of 0.5 s and no scaled time at all.
    // The 30 frames after the release complete the third real wait and the first scaled one.
    Frames(e, 60);
    EXPECT_EQ(a->ticks, 0);
    EXPECT_EQ(b->ticks, 2);
    e.holds().Release("frozen");
    Frames(e, 30);
    EXPECT_EQ(a->ticks, 1);
    EXPECT_EQ(b->ticks, 3);
}

TEST_F(RoutineFixture, ShortWaitStepsOncePerFrame) {
    a->StartRoutine(a->Counting(0.01f));
    b->StartRoutine(b->EveryFrame());
    // A wait of 0.01 s is shorter than a 1/60 s frame, so it is over by every next frame: 10
    // frames, 10 ticks. In the 0.1 s frames below ten such waits would fit, yet each adds one
    // tick, giving 15.
    Frames(e, 10);
    EXPECT_EQ(a->ticks, 10);
    EXPECT_EQ(b->ticks, 10);
    Frames(e, 5, 0.1f);
    EXPECT_EQ(a->ticks, 15) << "a long frame still steps it once";
}

TEST_F(RoutineFixture, OneSecondAt60FpsResumesOnFrame60) {
    a->StartRoutine(a->OnceAfter(1.0f));
    // 59/60 s is just short of the wait. Rounding in the summed frame times must not move the
    // resume to frame 59 or 61.
    Frames(e, 59);
    EXPECT_EQ(a->resumedAtFrame, 0u);
    e.Step(kFrame);
    EXPECT_EQ(a->resumedAtFrame, 60u);
}

TEST_F(RoutineFixture, OneSecondStartedMidRunAt60FpsTakes60Frames) {
    // Begins at a large time value, where float rounding is coarser; the wait must still take
    // exactly 60 frames, 1234 + 60 = 1294.
    Frames(e, 1234);
    a->StartRoutine(a->OnceAfter(1.0f));
    Frames(e, 60);
    EXPECT_EQ(a->resumedAtFrame, 1294u);
}

TEST_F(RoutineFixture, NextPhysicsStepWaitsForTheStep) {
    a->StartRoutine(a->PhysicsWait());
    e.Step(0.01f);  // no physics step in this frame
    EXPECT_EQ(a->trace.size(), 1u);
    e.holds().Take("frozen");
    e.Step(0.05f);
    EXPECT_EQ(a->trace.size(), 1u) << "no physics step at time scale 0";
    e.holds().Release("frozen");
    // 0.01 s from the first frame and 0.01 s from this one make up one 0.02 s step; the frozen
    // 0.05 s counts for nothing. The traced dt is the fixed step's 0.02, not the frame's 0.01.
    e.Step(0.01f);
    EXPECT_EQ(a->trace, (std::vector<std::string>{"before", "physics step 1 dt 0.020000"}));
}

TEST_F(RoutineFixture, StartingRoutinesInsideARoutineKeepsItsState) {
    a->StartRoutine(a->StartsMany(300));
    Frames(e, 2);
    EXPECT_EQ(a->trace, (std::vector<std::string>{"resumed", "resumed again"}));
    // 300 routines ticking in each of 2 frames.
    EXPECT_EQ(a->ticks, 600);
}

}  // namespace
