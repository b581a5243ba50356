// Display frames into fixed frames: the same game at every display rate, and the edges of a
// display frame (scene switches, loading, the render point).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <fmt/format.h>
#include "platform/core/Engine.h"

using namespace platform;

namespace {

// Steered by a scripted intent each frame; falls asleep now and then the way a level-up stops the
// game: a hold for half a real second, then the ramp back of 0.02 a frame for one real second.
class Walker : public Behaviour {
public:
    Vec2 steer{}, at{}, velocity{};
    uint64_t physicsSteps = 0;
    std::vector<std::string> trace;  // one line a frame

    void OnFirstFrame() override { StartRoutine(Naps()); }
    void OnPhysicsStep() override {
        ++physicsSteps;
        velocity = velocity * 0.9f + steer * Time::deltaTime();
    }
    void OnFrame() override {
        at = at + velocity * Time::deltaTime() + steer * (0.1f * Time::deltaTime());
        Engine& e = object().engine();
        trace.push_back(fmt::format("{} {} {} {} {} {} {} {}", e.frameCount(), e.time(), e.realtimeSinceStartup(),
                                    e.timeScale(), physicsSteps, e.random().Range(0.0f, 1.0f), at.x, at.y));
    }

    Routine Naps() {
        Engine& e = object().engine();
        while (true) {
            co_await WaitSeconds{0.7f};
            e.holds().Take("nap");
            co_await WaitRealSeconds{0.5f};
            e.holds().Release("nap");
            e.holds().StartRamp();
            while (e.holds().ramping()) co_await NextFrame{};
        }
    }
};

// The steering intent of frame `n`: turns every few frames, stops now and then.
Vec2 ScriptedSteer(uint64_t n) {
    const Vec2 dirs[] = {{1, 0}, {0.6f, 0.8f}, {0, 0}, {-1, 0}, {0, -1}, {0.8f, -0.6f}, {0, 0}};
    return dirs[(n / 7 + n % 3) % 7];
}

struct Played {
    std::vector<std::string> trace;
    int displayFrames = 0, renders = 0, idleDisplayFrames = 0, intents = 0;
};

// Plays `frames` frames fed by display frames of the given lengths (cycled).
Played Play(const std::vector<double>& displaySeconds, size_t frames) {
    Engine e;
    e.random().Seed(7);
    auto* walker = e.CreateObject("walker")->AddComponent<Walker>();
    Played p;
    e.onRender = [&] { ++p.renders; };
    for (size_t i = 0; walker->trace.size() < frames; ++i) {
        int ran = e.Advance(displaySeconds[i % displaySeconds.size()], [&] {
            walker->steer = ScriptedSteer(e.frameCount() + 1);
            ++p.intents;
        });
        ++p.displayFrames;
        p.idleDisplayFrames += ran == 0;
    }
    p.trace.assign(walker->trace.begin(), walker->trace.begin() + long(frames));
    return p;
}

TEST(EngineAdvance, TheSameIntentsGiveTheSameGameAtEveryDisplayRate) {
    constexpr size_t kFrames = 60 * 12;  // several naps and ramps
    const Played at60 = Play({1.0 / 60}, kFrames);
    EXPECT_EQ(at60.displayFrames, int(kFrames));
    EXPECT_EQ(at60.idleDisplayFrames, 0);
    struct Case { const char* display; std::vector<double> seconds; };
    const Case cases[] = {
        {"30 Hz", {1.0 / 30}},
        {"144 Hz", {1.0 / 144}},
        {"120 Hz", {1.0 / 120}},
        {"60 Hz measured in single precision", {double(1.0f / 60.0f)}},
        // A browser's frames: jitter, fast and slow ones, one of no time, a stall beyond the cap.
        {"uneven", {0.0167, 0.0091, 0.0242, 0.004, 0.0333, 0.0166, 0, 0.0125, 0.0417, 0.007, 0.12, 0.0166, 0.0025, 0.021}},
    };
    for (const auto& c : cases) {
        const Played p = Play(c.seconds, kFrames);
        EXPECT_EQ(p.trace, at60.trace) << c.display;
        EXPECT_EQ(p.renders, p.displayFrames) << c.display << ": one render point a display frame";
        EXPECT_GE(p.intents, int(kFrames)) << c.display << ": an intent before every frame";
        EXPECT_LE(p.intents, int(kFrames) + FrameClock::kMaxFramesPerDisplayFrame) << c.display;
    }
    EXPECT_GT(Play({1.0 / 144}, kFrames).idleDisplayFrames, 0) << "a fast display shows some frames twice";
}

class Switcher : public Behaviour {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

TEST(EngineAdvance, AFrameThatSwitchesScenesEndsTheDisplayFrameAndLoadingTimeIsNotMadeUp) {
    Engine e;
    Switcher* menu = nullptr;
    Switcher* game = nullptr;
    e.RegisterScene(0, [&](Engine& en) { menu = en.CreateObject("menu")->AddComponent<Switcher>(); });
    e.RegisterScene(1, [&](Engine& en) {
        en.AddLoadStep([&] { game = en.CreateObject("game")->AddComponent<Switcher>(); });
        en.AddLoadStep([] {});
    });
    e.loadSliceMs = 0;  // a step a loading frame
    e.LoadSceneNow(0);
    int renders = 0;
    e.onRender = [&] { ++renders; };

    // Five frames are due; the second switches scenes, and the display frame ends there.
    EXPECT_EQ(e.Advance(5.0 / 60, [&] {
        if (menu && menu->frames == 1) e.LoadScene(1);
    }), 2);
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(e.sceneLoading());
    const uint64_t frame = e.frameCount();
    // Loading frames run no frame, however long they take.
    EXPECT_EQ(e.Advance(0.5), 0);
    EXPECT_EQ(e.Advance(0.5), 0);
    EXPECT_FALSE(e.sceneLoading());
    EXPECT_EQ(e.frameCount(), frame);
    EXPECT_EQ(renders, 3);
    // The new scene's first display frame runs one frame, even on a fast display, and no more.
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(e.Advance(1.0 / 144), 1);
    EXPECT_EQ(game->frames, 1);
    EXPECT_EQ(e.Advance(1.0 / 144), 0);
}

}  // namespace
