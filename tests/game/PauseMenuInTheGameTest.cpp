// The pause panel on the real game scene, with the player's taps and keys: the skill tree
// opened from it closes back to it.
#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

platform::SceneObject* PausePanelButton(GameSceneRig& rig, const char* name) {
    return rig.pause().pauseMenuUI->FindChild("Panel")->FindChild(name);
}

// CLOSE on the tree, or Escape, or Back: back to the pause panel, the game still paused. The
// tree opened from the HUD still closes into the running game.
TEST(PauseMenuInTheGame, TheSkillTreeOpenedFromThePausePanelClosesBackToIt) {
    struct Case {
        const char* how;
        void (*close)(GameSceneRig&);
    };
    const Case cases[] = {
        {"CLOSE", [](GameSceneRig& r) { r.Tap(r.Named("SkillTreeClose")); }},
        {"Escape", [](GameSceneRig& r) { r.PressKey(SDL_SCANCODE_ESCAPE); }},
        {"Back", [](GameSceneRig& r) { r.PressKey(SDL_SCANCODE_AC_BACK); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameSceneRig rig;
        PauseMenu& p = rig.pause();
        rig.Tap(rig.Named("PauseButton"));
        rig.Tap(PausePanelButton(rig, "SkillTreeButton"));
        ASSERT_TRUE(p.skillTreeUI->activeSelf());
        const float clock = rig.timer().timeDuration;
        c.close(rig);
        EXPECT_FALSE(p.skillTreeUI->activeSelf());
        EXPECT_TRUE(p.pauseMenuUI->activeSelf()) << "closed into the game";
        EXPECT_TRUE(PauseMenu::GameIsPaused);
        EXPECT_FALSE(p.pauseButton->activeSelf());
        EXPECT_FALSE(p.skillTreeButton->activeSelf());
        rig.Run(1.0f);
        EXPECT_EQ(rig.timer().timeDuration, clock);
        rig.Tap(rig.Named("ResumeButton"));
        rig.Run(0.5f);
        EXPECT_GT(rig.timer().timeDuration, clock);

        rig.Tap(rig.Named("SkillTreeButton"));  // the HUD's
        ASSERT_TRUE(p.skillTreeUI->activeSelf());
        c.close(rig);
        EXPECT_FALSE(p.skillTreeUI->activeSelf());
        EXPECT_FALSE(p.pauseMenuUI->activeSelf());
        EXPECT_FALSE(PauseMenu::GameIsPaused);
        EXPECT_EQ(rig.engine.timeScale(), 1.0f);
    }
}

}  // namespace
}  // namespace hexfall::test
