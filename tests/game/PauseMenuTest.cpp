#include <gtest/gtest.h>
#include "game/FrameRig.h"
#include "meta/MainMenu.h"
#include "platform/ui/Button.h"

namespace hexfall::test {
namespace {

TEST(PauseMenu, PauseSkillTreeAndResumeTable) {
    FrameRig rig;
    rig.engine.Step(kFrame);
    auto& p = rig.pause();
    struct Row {
        const char* name;
        std::function<void()> act;
        bool panel, tree, pauseButton, treeButton;
        float timeScale;
        bool paused;
    };
    auto click = [](platform::SceneObject* o) { return [o] { ASSERT_TRUE(o->GetComponent<platform::Button>()->Click()); }; };
    const Row rows[] = {
        {"Pause (button)", click(p.pauseButton), true, false, false, false, 0, true},
        {"ShowSkillTree (panel)", click(p.pauseMenuUI->FindChild("Panel")->FindChild("SkillTreeButton")), false, true,
         false, false, 0, true},
        {"Resume", [&p] { p.Resume(); }, false, false, true, true, 1, false},
        {"ShowSkillTree (controls)", click(p.skillTreeButton), false, true, false, false, 0, true},
        {"Pause over the tree", [&p] { p.Pause(); }, true, true, false, false, 0, true},
        {"Resume (button)", click(p.resumeButton), false, false, true, true, 1, false},
    };
    for (const auto& r : rows) {
        r.act();
        EXPECT_EQ(p.pauseMenuUI->activeSelf(), r.panel) << r.name;
        EXPECT_EQ(p.skillTreeUI->activeSelf(), r.tree) << r.name;
        EXPECT_EQ(p.pauseButton->activeSelf(), r.pauseButton) << r.name;
        EXPECT_EQ(p.skillTreeButton->activeSelf(), r.treeButton) << r.name;
        EXPECT_EQ(rig.engine.timeScale(), r.timeScale) << r.name;
        EXPECT_EQ(PauseMenu::GameIsPaused, r.paused) << r.name;
    }
}

TEST(PauseMenu, MainMenuLoadReachesTheMenuWithTimeStillStopped) {
    FrameRig rig;
    rig.engine.Step(kFrame);
    rig.pause().Pause();
    rig.pause().mainMenuButton->GetComponent<platform::Button>()->Click();
    EXPECT_EQ(rig.engine.activeSceneIndex(), kGameScene) << "switches at the end of the frame";
    rig.engine.Step(kFrame);
    EXPECT_EQ(rig.engine.activeSceneIndex(), kMainMenuScene);
    EXPECT_NE(rig.engine.Find("MenuMarker"), nullptr);
    EXPECT_EQ(rig.engine.timeScale(), 0.0f);
}

TEST(PauseMenu, TheRealMenuStartsTheClockAgain) {
    FrameRig rig;
    rig.engine.RegisterScene(kMainMenuScene, BuildMainMenuScene);
    rig.engine.Step(kFrame);
    rig.pause().Pause();
    rig.pause().MainMenuLoad();
    rig.engine.Step(kFrame);
    ASSERT_EQ(rig.engine.activeSceneIndex(), kMainMenuScene);
    EXPECT_NE(MainMenu::Registered(), nullptr);
    EXPECT_EQ(rig.engine.timeScale(), 1.0f);
}

}  // namespace
}  // namespace hexfall::test
