#include <gtest/gtest.h>
#include "game/MoveHint.h"
#include "platform/io/Preferences.h"
#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

// The very first run shows how to move; a tap is not a drag and leaves it; the first real drag
// takes it away for good, also for the next run.
TEST(MoveHint, ShownUntilTheFirstDragThenNeverAgain) {
    GameSceneRig rig;
    auto* hint = rig.engine.FindObjectOfType<MoveHint>(true);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->object().activeInHierarchy());

    platform::Vec2 at{540, 900};
    rig.Frame([&] {
        rig.input.Mouse(SDL_MOUSEBUTTONDOWN, at);
        rig.input.Mouse(SDL_MOUSEBUTTONUP, at);
    });
    EXPECT_TRUE(hint->object().activeSelf()) << "a tap is not a drag";

    rig.Frame([&] { rig.input.Mouse(SDL_MOUSEBUTTONDOWN, at); });
    rig.Frame([&] { rig.input.Mouse(SDL_MOUSEMOTION, {at.x + 120, at.y + 40}); });
    rig.Frame([&] { rig.input.Mouse(SDL_MOUSEBUTTONUP, {at.x + 120, at.y + 40}); });
    EXPECT_FALSE(hint->object().activeSelf());
    EXPECT_EQ(platform::Preferences(platform::Preferences::DefaultPath()).GetFloat(MoveHint::PREF_DONE, 0), 1.0f);

    rig.engine.LoadSceneNow(kGameScene);
    rig.Frame();
    auto* again = rig.engine.FindObjectOfType<MoveHint>(true);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->object().activeInHierarchy()) << "learnt: not shown on later runs";
}

// Steering that is not a drag (the keys, or a watched run's record) takes the hint away as well.
TEST(MoveHint, GoesWhenTheKeysSteerTheHero) {
    GameSceneRig rig;
    auto* hint = rig.engine.FindObjectOfType<MoveHint>(true);
    ASSERT_NE(hint, nullptr);
    rig.Frame([&] { rig.input.Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT); });
    rig.Frame();
    rig.Frame([&] { rig.input.Key(SDL_KEYUP, SDL_SCANCODE_RIGHT); });
    EXPECT_FALSE(hint->object().activeSelf());
}

}  // namespace
}  // namespace hexfall::test
