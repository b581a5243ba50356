// The pause panel on the real game scene, with the player's taps and keys: the skill tree
// opened from it closes back to it, and MAIN MENU asks before it ends the run.
#include "meta/SaveManager.h"
#include "platform/ui/TextLabel.h"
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
        rig.Tap(PausePanelButton(rig, "PauseSkillTreeButton"));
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
        ASSERT_NE(rig.Named("ResumeButton"), nullptr);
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

// MAIN MENU opens "Leave this run?"; CANCEL, Escape and Back go back to the pause panel with
// the run as it was; LEAVE goes to the main menu.
TEST(PauseMenuInTheGame, MainMenuAsksBeforeTheRunIsLeft) {
    GameSceneRig rig;
    PauseMenu& p = rig.pause();
    rig.Run(2.0f);
    rig.Tap(rig.Named("PauseButton"));
    const float clock = rig.timer().timeDuration;
    platform::SceneObject* question = nullptr;
    for (auto cancel : {+[](GameSceneRig& r) { r.Tap(r.Named("CancelButton")); },
                        +[](GameSceneRig& r) { r.PressKey(SDL_SCANCODE_ESCAPE); },
                        +[](GameSceneRig& r) { r.PressKey(SDL_SCANCODE_AC_BACK); }}) {
        rig.Tap(PausePanelButton(rig, "MainMenuButton"));
        question = rig.Named("LeaveQuestionUI");
        ASSERT_NE(question, nullptr) << "no question";
        EXPECT_EQ(question->GetComponentInChildren<platform::TextLabel>()->text, "Leave this run?");
        rig.Run(0.5f);
        EXPECT_EQ(rig.engine.activeSceneIndex(), kGameScene);
        cancel(rig);
        EXPECT_FALSE(question->activeSelf());
        EXPECT_TRUE(p.pauseMenuUI->activeSelf()) << "cancel goes back to the pause panel";
        EXPECT_TRUE(PauseMenu::GameIsPaused);
        EXPECT_EQ(rig.timer().timeDuration, clock);
    }
    rig.Tap(PausePanelButton(rig, "MainMenuButton"));
    ASSERT_NE(rig.Named("LeaveButton"), nullptr);
    rig.Tap(rig.Named("LeaveButton"));
    rig.Frame();
    EXPECT_EQ(rig.engine.activeSceneIndex(), kMainMenuScene);
    EXPECT_NE(rig.Named("MenuMarker"), nullptr);
}

}  // namespace
}  // namespace hexfall::test
