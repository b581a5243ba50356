/*
 * Pins down how experience turns into levels: meeting the need stops the game, half a real second
 * later the level rises and the panel opens, and ResumeGame then ramps time back to full speed.
 * The first group steps the fixture's scene frame by frame, so its frame counts are the timings
 * under test. One start-up test builds its own engine, and the last group repeats the ramp on the
 * game scene with taps and key presses. Wherever a test enters the ramp, the level-up panel is
 * closed first and ResumeGame is called after it.
 */
#include "ProgressionFixture.h"
#include "meta/SaveManager.h"

namespace hexfall::test {

using LevelSystemTest = ProgressionTest;

// The need starts at 800, so 790 + 100 = 890 meets it with 90 left over, and the next need is 800
// * 1.1 = 880. The wait has to count real time, since the time scale is already 0 while it runs.
TEST_F(LevelSystemTest, CarriesTheExcessIntoTheNextLevelAfterHalfARealSecond) {
    levels->AddExperience(790);
    Frames(30);
    levels->AddExperience(100);
    EXPECT_EQ(engine.timeScale(), 0.0f);
    EXPECT_TRUE(refs.levelUpEffect->activeSelf());
    Frames(29);  // just short of half a second: still level 1, panel closed
    EXPECT_EQ(levels->currentLevel, 1);
    EXPECT_FALSE(refs.levelUpPanel->activeSelf());
    // 31 frames in all, about 0.517 s: one frame past the half second, so rounding in the summed
    // frame times cannot decide the result.
    Frames(2);
    EXPECT_EQ(levels->currentLevel, 2);
    EXPECT_FLOAT_EQ(levels->totalXP, 90.0f);
    EXPECT_FLOAT_EQ(levels->neededXP, 880.0f);
    EXPECT_FLOAT_EQ(refs.xpBar->maxValue, 880.0f);
    EXPECT_EQ(refs.levelText->text, "2");
    EXPECT_EQ(refs.headline->text, "YOU ARE LEVEL 2");
    EXPECT_TRUE(refs.levelUpPanel->activeSelf());
    EXPECT_FALSE(refs.levelUpEffect->activeSelf());
    EXPECT_EQ(engine.timeScale(), 0.0f);
}

TEST_F(LevelSystemTest, ExactNeedStartsALevelUpAndOneLessDoesNot) {
    struct Case { float gain; bool levelUp; };
    // Both cases share one scene and the order matters: 800 leaves a level-up under way, which
    // would spoil any case after it.
    for (Case c : {Case{799, false}, Case{800, true}}) {
        SCOPED_TRACE(c.gain);
        // This clears only the enemies in range; the level system lives on, so its total is put
        // back to 0 by hand.
        ProgressionTest::TearDown();
        levels->totalXP = 0;
        levels->AddExperience(c.gain);
        EXPECT_EQ(levels->levelUpping, c.levelUp);
        EXPECT_EQ(engine.timeScale(), c.levelUp ? 0.0f : 1.0f);
    }
}

TEST_F(LevelSystemTest, NeedGrowsByATenthInSinglePrecision) {
    const float expected[] = {880.0f, 968.0f, 1064.8f, 1171.28f, 1288.408f};
    float need = 800.0f;
    for (int i = 0; i < 5; ++i) {
        OpenLevelUp();
        // Multiplying step by step in float repeats the same rounding, which allows an exact
        // comparison; the decimal list is compared with a tolerance.
        need *= 1.1f;
        EXPECT_EQ(levels->neededXP, need) << "after level-up " << i + 1;
        EXPECT_FLOAT_EQ(levels->neededXP, expected[i]);
        EXPECT_EQ(levels->currentLevel, i + 2);
        refs.levelUpPanel->SetActive(false);
        levels->ResumeGame();
        // The ramp ends on the 51st frame after ResumeGame. It must be over before the next round,
        // because a gain during the ramp starts no level-up.
        Frames(61);
        ASSERT_FALSE(levels->levelUpping);
    }
}

// 1700 - 800 leaves 900, above the new need of 880, yet neither the level-up nor the end of the
// ramp checks for another level. The later gains make it 900 + 1 + 9 = 910, and the second
// level-up leaves 910 - 880 = 30.
TEST_F(LevelSystemTest, AGainWorthTwoLevelsWaitsForTheFirstGainAfterTheRamp) {
    levels->AddExperience(1700);
    Frames(31);
    EXPECT_EQ(levels->currentLevel, 2);
    EXPECT_FLOAT_EQ(levels->totalXP, 900.0f);  // already past the 880 now needed
    refs.levelUpPanel->SetActive(false);
    levels->ResumeGame();
    Frames(10);
    levels->AddExperience(1);  // during the ramp: counted, no second level-up
    EXPECT_TRUE(levels->levelUpping);
    Frames(60);
    EXPECT_FALSE(levels->levelUpping);
    EXPECT_EQ(levels->currentLevel, 2);
    EXPECT_EQ(engine.timeScale(), 1.0f);
    levels->AddExperience(9);
    EXPECT_EQ(engine.timeScale(), 0.0f);
    Frames(31);
    EXPECT_EQ(levels->currentLevel, 3);
    EXPECT_FLOAT_EQ(levels->totalXP, 30.0f);
}

TEST_F(LevelSystemTest, MaxLevelDiscardsGainsAndEmptiesTheBar) {
    levels->AddExperience(400);
    Frames(30);
    ASSERT_GT(refs.xpBar->value(), 0.0f);
    levels->maxLevel = true;
    levels->AddExperience(5000);
    EXPECT_EQ(refs.xpBar->value(), 0.0f);
    EXPECT_FLOAT_EQ(levels->totalXP, 400.0f);
    EXPECT_FALSE(levels->levelUpping);
    // Half a second more, longer than the bar takes to follow a gain, shows that no movement of
    // the bar fills it again.
    Frames(30);
    EXPECT_EQ(refs.xpBar->value(), 0.0f);
    EXPECT_EQ(levels->currentLevel, 1);
}

TEST_F(LevelSystemTest, BarFollowsTheGainInAThirdOfAScaledSecond) {
    levels->AddExperience(300);
    // 10 frames are a sixth of a second, halfway through the bar's move; the 12 after them bring
    // it to about 0.37 s, past the third.
    Frames(10);
    EXPECT_GT(refs.xpBar->value(), 0.0f);
    EXPECT_LT(refs.xpBar->value(), 300.0f);
    Frames(12);
    EXPECT_FLOAT_EQ(refs.xpBar->value(), 300.0f);
}

TEST_F(LevelSystemTest, RampAt60FpsTouches102ThenSnapsToOne) {
    OpenLevelUp();
    refs.levelUpPanel->SetActive(false);
    levels->ResumeGame();
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.02f);  // the first step comes with the call
    EXPECT_FALSE(skillTreeButton->interactable);
    Frames(49);
    EXPECT_LT(engine.timeScale(), 1.0f);  // fifty steps of 0.02 stay just below 1
    EXPECT_FALSE(skillTreeButton->Click());
    // The fiftieth frame adds 0.02 to a value still just under 1, hence 1.02. The frame after it
    // finds the scale past 1 and sets exactly 1, and only that snap unlocks the button.
    Frames(1);
    EXPECT_NEAR(engine.timeScale(), 1.02f, 1e-5f);
    EXPECT_FALSE(skillTreeButton->interactable);
    Frames(1);
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_TRUE(skillTreeButton->interactable);
    EXPECT_FALSE(levels->levelUpping);
}

// The step is 0.02 a frame whatever the frame's length, so 29 frames and the step made by the call
// give 30 * 0.02 = 0.6. The thirtieth frame completes one real second, which ends the ramp even
// though the scale is far from 1.
TEST_F(LevelSystemTest, RampAt30FpsSnapsAtOneRealSecond) {
    OpenLevelUp();
    refs.levelUpPanel->SetActive(false);
    levels->ResumeGame();
    Frames(29, 1.0f / 30);
    EXPECT_NEAR(engine.timeScale(), 0.6f, 1e-4f);
    EXPECT_FALSE(skillTreeButton->interactable);
    Frames(1, 1.0f / 30);
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_TRUE(skillTreeButton->interactable);
}

}  // namespace hexfall::test

namespace hexfall::test {

// The upgrade level is set before the first Step because the level system takes up its multiplier
// there: 1 + 0.25 = 1.25, so a gain of 100 counts as 125.
TEST(LevelSystemStartUp, ExperienceUpgradeMultipliesEveryGain) {
    platform::Engine engine;
    auto* save = engine.CreateObject("SaveManager")->AddComponent<SaveManager>();
    save->expUpgradeLevel = 5;  // Exp 0.25
    auto* levels = engine.CreateObject("LevelSystem")->AddComponent<LevelSystem>();
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(levels->experienceMultiplier, 1.25f);
    levels->AddExperience(100);
    EXPECT_FLOAT_EQ(levels->totalXP, 125.0f);
}

}  // namespace hexfall::test

#include "support/GameSceneRig.h"

namespace hexfall::test {

// The resume ramp on the game scene: whatever else stops the game during the ramp holds it
// still, and once that has gone the ramp starts over from 0; the next level-up may start when
// it has ended.
TEST(ResumeRampInTheGame, AStopDuringTheRampHoldsTheGameAndTheRampStartsOver) {
    // Each case pairs a way to stop the game with the matching way back. The lambdas capture
    // nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*stop)(GameSceneRig&);
        void (*back)(GameSceneRig&);
    };
    const Case cases[] = {
        {"pause button", [](GameSceneRig& r) { r.Tap(r.Named("PauseButton")); },
         [](GameSceneRig& r) { r.Tap(r.Named("ResumeButton")); }},
        {"Escape", [](GameSceneRig& r) { r.PressKey(SDL_SCANCODE_ESCAPE); },
         [](GameSceneRig& r) { r.PressKey(SDL_SCANCODE_ESCAPE); }},
        {"hero falls", [](GameSceneRig& r) { r.HeroFalls(); }, [](GameSceneRig& r) { r.gm().RevivePlayer(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSceneRig rig;
        rig.LevelUpNow();
        rig.levels().spellButtonsUI->SetActive(false);  // the card pick closed the panel
        rig.levels().ResumeGame();
        rig.Run(0.2f);
        // Makes sure the stop lands in the middle of the ramp; before or after it, the case would
        // prove nothing.
        ASSERT_GT(rig.engine.timeScale(), 0.1f);
        ASSERT_LT(rig.engine.timeScale(), 1.0f);
        c.stop(rig);
        float clock = rig.timer().timeDuration;
        // Longer than the one real second a ramp can last, so a ramp that kept running behind the
        // stop would have reached 1 by now.
        rig.Run(1.5f);
        EXPECT_EQ(rig.engine.timeScale(), 0.0f);
        EXPECT_EQ(rig.timer().timeDuration, clock) << "the clock ran on behind the stop";
        c.back(rig);
        // From 0: one step at the release, and one more in a frame that began after it.
        EXPECT_GT(rig.engine.timeScale(), 0.0f);
        EXPECT_LE(rig.engine.timeScale(), 0.04f) << "the ramp starts over";
        // Half a second is too short for a whole ramp, so a scale below 1 here means it did not
        // carry on from where it was stopped. With the next 0.6 s it has 1.1 s, enough at any
        // frame rate.
        rig.Run(0.5f);
        EXPECT_LT(rig.engine.timeScale(), 1.0f);
        EXPECT_TRUE(rig.levels().levelUpping);
        rig.Run(0.6f);
        EXPECT_EQ(rig.engine.timeScale(), 1.0f);
        EXPECT_FALSE(rig.levels().levelUpping) << "the next level-up could never start";
    }
}

TEST(ResumeRampInTheGame, TheSkillTreeButtonIsLockedWhileTheRampRuns) {
    GameSceneRig rig;
    platform::SceneObject* treeButton = rig.Named("SkillTreeButton");
    ASSERT_NE(treeButton, nullptr);
    EXPECT_EQ(rig.levels().skillTreeButton, treeButton->GetComponent<platform::Button>());
    rig.LevelUpNow();
    rig.levels().spellButtonsUI->SetActive(false);
    rig.levels().ResumeGame();
    rig.Run(0.2f);
    // The same tap is made twice, during the ramp and after it, so the lock alone can explain why
    // the first one opens nothing.
    rig.Tap(treeButton);
    EXPECT_FALSE(rig.pause().skillTreeUI->activeSelf()) << "opened during the ramp";
    rig.Run(1.0f);
    EXPECT_EQ(rig.engine.timeScale(), 1.0f);
    rig.Tap(treeButton);
    EXPECT_TRUE(rig.pause().skillTreeUI->activeSelf());
    rig.Run(0.5f);
    EXPECT_EQ(rig.engine.timeScale(), 0.0f) << "the tree freezes the game";
}

}  // namespace hexfall::test
