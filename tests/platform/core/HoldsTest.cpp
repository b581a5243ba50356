// Named holds and the time scale derived from them: 0 while any is held, the resume ramp's
// value while it climbs, else 1.
#include <gtest/gtest.h>
#include <vector>
#include "CoreTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Holds.h"

using namespace platform;
using coretest::Frames;

namespace {

constexpr float kFrame = 1.0f / 60;

TEST(Holds, AHoldIsAStateNamedOnceAndTheLastToGoFreesTheGame) {
    Holds h;
    EXPECT_EQ(h.timeScale(), 1.0f);
    h.Take("pause");
    h.Take("pause");
    h.Take("level-up");
    EXPECT_EQ(h.Names(), (std::vector<std::string>{"pause", "level-up"}));
    EXPECT_EQ(h.timeScale(), 0.0f);
    EXPECT_TRUE(h.AnyHeldBut("pause"));
    h.Release("pause");
    EXPECT_EQ(h.timeScale(), 0.0f) << "one release undoes a hold taken twice; level-up is still held";
    EXPECT_FALSE(h.AnyHeldBut("level-up"));
    h.Release("advertisement");  // never taken: nothing happens
    h.Release("level-up");
    EXPECT_FALSE(h.AnyHeld());
    EXPECT_EQ(h.timeScale(), 1.0f);
    EXPECT_EQ(h.takeCount(), 2u);
}

// As the level-up's card pick always did: 0.02 at once, 0.02 more a frame, 1.02 for the frame
// after the fiftieth step at 60 frames a second, then 1; at 30 frames a second the climb ends
// at the one-second mark.
TEST(Holds, TheRampClimbsAFramesStepForOneRealSecond) {
    struct Case {
        int fps;
        int framesToOne;
        float peak;
    };
    for (const Case c : {Case{60, 51, 1.02f}, Case{30, 30, 0.6f}}) {
        SCOPED_TRACE(c.fps);
        Engine e;
        const float dt = 1.0f / float(c.fps);
        e.Step(dt);
        e.holds().StartRamp();
        EXPECT_FLOAT_EQ(e.timeScale(), 0.02f);
        float last = 0.02f;
        int frames = 0;
        while (e.holds().ramping() && frames < 200) {
            e.Step(dt);
            ++frames;
            if (e.holds().ramping()) {
                EXPECT_FLOAT_EQ(e.deltaTime(), dt * last) << "a frame's time uses the scale it began with";
                last = e.timeScale();
            }
        }
        EXPECT_EQ(frames, c.framesToOne);
        EXPECT_NEAR(last, c.peak, 0.011f);
        EXPECT_EQ(e.timeScale(), 1.0f);
    }
}

TEST(Holds, AHoldDuringTheRampSendsItBackToZeroAndItStartsOverWhenTheHoldGoes) {
    Engine e;
    e.Step(kFrame);
    e.holds().StartRamp();
    Frames(e, 20);
    ASSERT_GT(e.timeScale(), 0.3f);
    e.holds().Take("pause");
    Frames(e, 120);  // two real seconds: longer than the climb
    EXPECT_EQ(e.timeScale(), 0.0f);
    EXPECT_TRUE(e.holds().ramping()) << "waiting to start over";
    e.holds().Release("pause");
    EXPECT_FLOAT_EQ(e.timeScale(), 0.02f);
    Frames(e, 10);
    EXPECT_LT(e.timeScale(), 0.3f);
    Frames(e, 60);
    EXPECT_FALSE(e.holds().ramping());
    EXPECT_EQ(e.timeScale(), 1.0f);

    // Started while something holds the game: the climb waits for it.
    e.holds().Take("upgrade pop-up");
    e.holds().StartRamp();
    Frames(e, 120);
    EXPECT_EQ(e.timeScale(), 0.0f);
    e.holds().Release("upgrade pop-up");
    EXPECT_FLOAT_EQ(e.timeScale(), 0.02f);
}

// The engine's own holds: the app in the background (across scenes) and a scene coming in
// over several frames. A scene's holds go when it is unloaded.
TEST(Holds, TheEngineHoldsForTheBackgroundAndLoadingAndDropsASceneHoldsWithIt) {
    Engine e;
    int built = 0;
    e.RegisterScene(0, [&](Engine& en) {
        ++built;
        en.AddLoadStep([] {});
        en.AddLoadStep([] {});
    });
    e.LoadSceneNow(0);
    e.Step(kFrame);
    ASSERT_GT(e.time(), 0);
    e.holds().Take("pause");
    e.ApplicationPause(true);
    EXPECT_TRUE(e.holds().IsHeld(Engine::kBackgroundHold));
    e.holds().StartRamp();
    e.loadSliceMs = 0;  // one step a frame
    e.LoadScene(0);
    e.Step(kFrame);
    EXPECT_EQ(built, 2);
    EXPECT_FALSE(e.holds().IsHeld("pause")) << "the scene's hold went with it";
    EXPECT_FALSE(e.holds().ramping());
    EXPECT_TRUE(e.holds().IsHeld(Engine::kLoadingHold));
    EXPECT_TRUE(e.holds().IsHeld(Engine::kBackgroundHold));
    Frames(e, 3);
    EXPECT_FALSE(e.holds().IsHeld(Engine::kLoadingHold));
    // Each scene's game time starts at 0; none passed while the app was away.
    EXPECT_EQ(e.time(), 0) << "the scene came in while the app was away";
    e.ApplicationPause(false);
    EXPECT_FALSE(e.holds().AnyHeld());
    e.Step(kFrame);
    EXPECT_GT(e.time(), 0);
}

}  // namespace
