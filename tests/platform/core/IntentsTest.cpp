#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "platform/core/Engine.h"

namespace platform {
namespace {

TEST(Intents, SteeringBecomesOneOfAFixedSetOfDirections) {
    struct Case {
        Vec2 steering;
        int16_t direction;
        Vec2 back;
    };
    const float d = 0.70710677f;
    const Case cases[] = {
        {{1, 0}, 0, {1, 0}},
        {{0, 1}, 256, {0, 1}},
        {{-1, 0}, 512, {-1, 0}},
        {{0, -1}, 768, {0, -1}},
        {{-1, -1e-7f}, 512, {-1, 0}},  // just below the negative x axis still rounds onto it
        {{0, 0}, Intents::kStand, {0, 0}},
        {{NAN, 1}, Intents::kStand, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Intents::DirectionOf(c.steering), c.direction) << c.steering.x << "," << c.steering.y;
        EXPECT_EQ(Intents::VectorOf(c.direction), c.back) << c.direction;
    }
    // Off the axes: a unit vector within half a direction of the one asked for.
    for (Vec2 v : {Vec2{d, d}, Vec2{0.6f, -0.8f}, Vec2{-0.28f, 0.96f}}) {
        Vec2 back = Intents::VectorOf(Intents::DirectionOf(v));
        EXPECT_NEAR(back.Length(), 1, 1e-6f);
        EXPECT_LT(std::acos(std::min(1.0f, back.x * v.x + back.y * v.y)), 3.1416f / 1024 + 1e-4f);
    }
    EXPECT_EQ(Intents::VectorOf(-5), (Vec2{0, 0}));
    EXPECT_EQ(Intents::VectorOf(5000), (Vec2{0, 0}));
}

// Presses act at the start of the step they reach, in order; what no handler takes stays
// readable for that step only. Nothing counts while the scene takes no intents.
TEST(Intents, PressesActAtTheStartOfTheNextStepInOrder) {
    Engine engine;
    auto& intents = engine.intents();
    std::vector<std::string> seen;
    intents.AddHandler([&](std::string_view c) {
        if (c.rfind("button", 0) != 0) return false;
        seen.emplace_back(c);
        return true;
    });
    intents.Press("button A");
    engine.Step(1.0f / 60);
    EXPECT_TRUE(seen.empty()) << "not live: ignored";

    intents.SetLive(true);
    intents.Press("button A");
    intents.Press(Intents::kTap);
    intents.Press("button B");
    EXPECT_TRUE(seen.empty()) << "nothing before the step";
    engine.Step(1.0f / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"button A", "button B"}));
    EXPECT_TRUE(intents.Pressed(Intents::kTap));
    EXPECT_TRUE(intents.Pressed("button A"));
    engine.Step(1.0f / 60);
    EXPECT_FALSE(intents.Pressed(Intents::kTap)) << "a press lasts its step";
    EXPECT_EQ(seen.size(), 2u);
}

// A load takes as many frames as the machine needs: input in them would land on another step of
// a replay, so it is dropped.
TEST(Intents, ALoadingFrameDropsThePressesOfItsTime) {
    Engine engine;
    engine.RegisterScene(0, [](Engine& e) {
        e.intents().SetLive(true);
        for (int i = 0; i < 3; ++i) e.AddLoadStep([] {});
    });
    engine.loadSliceMs = 0;  // a step a frame
    engine.LoadScene(0);
    engine.Step(1.0f / 60);
    ASSERT_TRUE(engine.sceneLoading());
    engine.intents().Press(Intents::kTap);
    while (engine.sceneLoading()) engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_FALSE(engine.intents().Pressed(Intents::kTap));
    EXPECT_EQ(engine.intents().stepIndex(), 1u) << "loading frames are not steps";
}

// What a live run takes is what it records; fed back, a run takes the same steps, presses,
// steering and answers from outside, whatever live input says meanwhile.
TEST(Intents, ARecordPlaysBackStepForStep) {
    IntentStream record;
    std::vector<std::string> livePresses;
    {
        Engine engine;
        auto& intents = engine.intents();
        intents.SetLive(true);
        intents.StartRecording();
        intents.AddHandler([&](std::string_view c) {
            livePresses.emplace_back(c);
            if (c == "ask") {
                EXPECT_TRUE(engine.intents().Fact("world says yes", [] { return true; }));
            }
            return true;
        });
        for (int i = 0; i < 30; ++i) {
            if (i % 7 == 0) intents.SetSteering({std::cos(float(i)), std::sin(float(i))});
            if (i == 3) intents.SetSteering({0, 0});
            if (i % 11 == 0) intents.Press("card " + std::to_string(i % 3));
            if (i == 20) intents.Press("ask");
            engine.Step(1.0f / 60);
        }
        engine.ApplicationPause(true);
        engine.Step(1.0f / 60);
        record = intents.recorded();
    }
    ASSERT_EQ(record.stepCount(), 31u);
    EXPECT_EQ(record.directions[3], Intents::kStand);
    EXPECT_NE(record.directions[7], Intents::kStand);
    EXPECT_EQ(record.Step(20).presses.size(), 1u);
    EXPECT_EQ(record.Step(20).facts.size(), 1u);

    std::vector<std::string> replayed;
    Engine engine;
    auto& intents = engine.intents();
    intents.Replay(record);
    intents.SetLive(true);
    intents.StartRecording();
    intents.AddHandler([&](std::string_view c) {
        replayed.emplace_back(c);
        if (c == "ask") {
            EXPECT_TRUE(engine.intents().Fact("world says yes", [] { return false; })) << "from the record";
        }
        return true;
    });
    for (size_t i = 0; i < record.stepCount(); ++i) {
        intents.SetSteering({1, 0});  // live input means nothing now
        intents.Press("stray");
        engine.Step(1.0f / 60);
        EXPECT_EQ(intents.step(), record.Step(i)) << i;
    }
    EXPECT_TRUE(intents.replayEnded());
    EXPECT_EQ(replayed, livePresses);
    EXPECT_TRUE(engine.holds().IsHeld(Engine::kBackgroundHold)) << "the app's trip away replays";
}

}  // namespace
}  // namespace platform
