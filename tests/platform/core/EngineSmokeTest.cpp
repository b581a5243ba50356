/*
 * Checks that an engine can be built and stepped, and that routines started from inside a running
 * routine all resume and finish. Spawner's parent starts its children before its own first wait,
 * so the routine table grows while the parent is still executing.
 */
#include <gtest/gtest.h>
#include "platform/core/Engine.h"

TEST(EngineSmoke, Constructs) {
    platform::Engine e;
    e.Step(1.0f / 60);
    EXPECT_EQ(e.frameCount(), 1u);
}

namespace {
// Starts more routines from inside a running one than the routine table holds, then waits.
class Spawner : public platform::Behaviour {
public:
    int resumed = 0;
    platform::Routine Child() {
        co_await platform::NextFrame{};
        ++resumed;
    }
    platform::Routine Parent() {
        for (int i = 0; i < 64; ++i) StartRoutine(Child());
        co_await platform::NextFrame{};
        ++resumed;
    }
};
}  // namespace

TEST(EngineSmoke, RoutinesSurviveTheRoutineTableGrowingUnderThem) {
    platform::Engine e;
    auto* s = e.CreateObject("Spawner")->AddComponent<Spawner>();
    s->StartRoutine(s->Parent());
    e.Step(1.0f / 60);
    e.Step(1.0f / 60);
    // 64 children and the parent each add one after their wait, which makes 65.
    EXPECT_EQ(s->resumed, 65);
    EXPECT_EQ(e.liveRoutineCount(), 0u);
}
