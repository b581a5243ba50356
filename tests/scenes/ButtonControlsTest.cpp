// A tap on a button in a run becomes a press of the button's name, which a replay presses again:
// so no two of the game scene's buttons may share a name.
#include <gtest/gtest.h>
#include <map>
#include "platform/ui/Button.h"
#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

TEST(ButtonControls, EveryButtonOfTheGameSceneHasANameOfItsOwn) {
    GameSceneRig rig;
    std::map<std::string, int> count;
    for (auto* b : rig.engine.FindObjectsOfType<platform::Button>(true))
        if (b->namedControl) ++count[b->object().name];
    EXPECT_GT(count.size(), 10u);
    for (const auto& [name, n] : count) EXPECT_EQ(n, 1) << name;
}

// Through the real input: the tap reaches the button at the next step, not at once.
TEST(ButtonControls, ATapClicksAtTheNextStep) {
    GameSceneRig rig;
    platform::SceneObject* pause = rig.Named("PauseButton");
    ASSERT_NE(pause, nullptr);
    platform::Vec2 p = rig.input.PointOn(pause);
    rig.input.Mouse(SDL_MOUSEBUTTONDOWN, p);
    rig.input.Mouse(SDL_MOUSEBUTTONUP, p);
    EXPECT_FALSE(PauseMenu::GameIsPaused);
    rig.Frame();
    EXPECT_TRUE(PauseMenu::GameIsPaused);
    EXPECT_EQ(rig.engine.timeScale(), 0.0f);
}

}  // namespace
}  // namespace hexfall::test
