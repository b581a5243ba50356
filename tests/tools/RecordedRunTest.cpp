// A run played by a person's input (SDL events into the real game scene) and played again from
// its recorded intents alone, without any input, at other display rates: the same run.
#include <gtest/gtest.h>
#include <cmath>
#include <optional>
#include "progression/SpellButton.h"
#include "support/GameSceneRig.h"
#include "tools/DisplayFeed.h"
#include "tools/StateHash.h"

namespace hexfall::test {
namespace {

struct PlayedRun {
    platform::IntentStream intents;
    uint64_t hash = 0;
    int levelUpsAnswered = 0;
};

platform::Button* ShownCard(platform::Engine& engine) {
    auto* panel = engine.FindObjectOfType<SpellButton>();
    if (!panel || !panel->AbilityButtonsParent || !panel->AbilityButtonsParent->activeInHierarchy()) return nullptr;
    for (auto* card : panel->abilityButtons)
        if (card && card->isActiveAndEnabled() && card->interactable) return card;
    return nullptr;
}

// 40 s of play: the thumb circles on the joystick, lifts to pick a card at each level-up,
// pauses and resumes with Escape once.
PlayedRun PlayByHand() {
    GameSceneRig rig;
    PlayedRun run;
    bool down = false;
    const platform::Vec2 centre{540, 500};
    for (int f = 0; f < 40 * 60; ++f) {
        if (f == 600 || f == 630) rig.PressKey(SDL_SCANCODE_ESCAPE);
        if (platform::Button* card = ShownCard(rig.engine)) {
            if (down) rig.Frame([&] { rig.input.Mouse(SDL_MOUSEBUTTONUP, centre); });
            down = false;
            rig.Run(0.5f);  // a glance at the cards (a press too soon after they show is dropped)
            rig.Tap(&card->object());
            ++run.levelUpsAnswered;
            continue;
        }
        float a = float(f) * 0.021f;
        platform::Vec2 thumb{centre.x + 150 * std::cos(a), centre.y + 150 * std::sin(a * 1.3f)};
        rig.Frame([&] {
            if (!down) rig.input.Mouse(SDL_MOUSEBUTTONDOWN, centre);
            down = true;
            rig.input.Mouse(SDL_MOUSEMOTION, thumb);
        });
    }
    run.intents = rig.engine.intents().recorded();
    run.hash = StateHash(rig.engine);
    return run;
}

// The same scene, built fresh, fed the record and the frame times of a display of `hz`.
uint64_t Replay(const platform::IntentStream& intents, int32_t hz) {
    testing_support::TempDir dir;
    platform::SetDataFolder(dir.path());
    platform::Input::Reset();
    std::optional<uint64_t> hash;
    {
        platform::Engine engine;
        platform::PhysicsWorld physics{engine};
        engine.RegisterScene(kMainMenuScene, [](platform::Engine& e) { e.CreateObject("MenuMarker"); });
        engine.RegisterScene(kGameScene, BuildGameScene);
        engine.intents().Replay(intents);
        engine.LoadSceneNow(kGameScene);
        DisplayFeed display(hz);
        while (!engine.intents().replayEnded()) {
            int due = engine.FramesDue(display.NextFrameSeconds());
            for (int i = 0; i < due && !engine.intents().replayEnded(); ++i) engine.RunFrame();
            engine.Render();
        }
        hash = StateHash(engine);
    }
    platform::SetDataFolder("");
    return *hash;
}

TEST(RecordedRun, PlaysAgainFromItsIntentsAtEveryDisplayRate) {
    PlayedRun run = PlayByHand();
    ASSERT_GE(run.levelUpsAnswered, 2) << "the run should have met its level-up cards";
    ASSERT_GT(run.intents.stepCount(), 40u * 60);
    // The record holds intents only: steering and named presses, among them the cards and Escape.
    auto named = [&](const std::string& c) { return std::find(run.intents.controls.begin(), run.intents.controls.end(), c) != run.intents.controls.end(); };
    EXPECT_TRUE(named(platform::Intents::kPauseKey));
    EXPECT_TRUE(named(platform::Intents::kTap));
    for (int32_t hz : {60, 30, 144, DisplayFeed::kUneven})
        EXPECT_EQ(Replay(run.intents, hz), run.hash) << (hz ? std::to_string(hz) + " Hz" : std::string("uneven"));
    // The hash sees the input: one step steered otherwise is another run.
    platform::IntentStream changed = run.intents;
    changed.directions[200] = int16_t((changed.directions[200] + 512) % platform::Intents::kDirections);
    EXPECT_NE(Replay(changed, 60), run.hash);
}

}  // namespace
}  // namespace hexfall::test
