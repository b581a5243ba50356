/*
 * Drives the pause menu in two ways: the first tests call PauseMenu, its buttons and an SDL event
 * router directly on a FrameRig, the later ones send taps and keys through a GameSceneRig. After
 * an action they compare which panels are active, the engine's time scale and
 * PauseMenu::GameIsPaused, since these have to change together. Leaving for the main menu takes
 * effect only at the end of a frame, so a step comes before the active scene is read.
 */
#include <gtest/gtest.h>
#include "game/FrameRig.h"
#include "game/RunHolds.h"
#include "meta/MainMenu.h"
#include <SDL2/SDL.h>
#include "platform/input/SdlEventRouter.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIInput.h"

namespace hexfall::test {
namespace {

// The rows form one sequence, not separate cases: each starts from the state the row before it
// left, so reordering them changes what they check. Time scale 1 goes with both panels hidden and
// both HUD buttons back, 0 with the buttons hidden.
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
        {"ShowSkillTree (panel)", click(p.pauseMenuUI->FindChild("Panel")->FindChild("PauseSkillTreeButton")), false, true,
         false, false, 0, true},
        {"Resume", [&p] { p.Resume(); }, false, false, true, true, 1, false},
        {"ShowSkillTree (controls)", click(p.skillTreeButton), false, true, false, false, 0, true},
        {"Pause over the tree", [&p] { p.Pause(); }, true, true, false, false, 0, true},
        {"Resume (button)", click(p.resumeButton), false, false, true, true, 1, false},
    };
    // Pause() in the fifth row leaves an open skill tree open, so the Resume in the last row has
    // two panels to close rather than one.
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

// MAIN MENU asks first; LEAVE goes, and the run's pause stays behind with its scene.
TEST(PauseMenu, MainMenuAsksThenLeavesWithoutThePause) {
    FrameRig rig;
    rig.engine.Step(kFrame);
    rig.pause().Pause();
    rig.pause().mainMenuButton->GetComponent<platform::Button>()->Click();
    ASSERT_TRUE(rig.pause().leaveQuestionUI->activeSelf());
    // Runs a whole frame with the question open: a scene change asked for by the first click would
    // have taken effect by the end of it.
    rig.engine.Step(kFrame);
    EXPECT_EQ(rig.engine.activeSceneIndex(), kGameScene) << "only asked so far";
    ASSERT_TRUE(rig.pause().leaveQuestionUI->FindChild("Panel")->FindChild("LeaveButton")->GetComponent<platform::Button>()->Click());
    EXPECT_EQ(rig.engine.activeSceneIndex(), kGameScene) << "switches at the end of the frame";
    rig.engine.Step(kFrame);
    EXPECT_EQ(rig.engine.activeSceneIndex(), kMainMenuScene);
    EXPECT_NE(rig.engine.Find("MenuMarker"), nullptr);
    // A hold left over from the run would keep time stopped in the menu, so both the holds and the
    // resulting time scale are checked.
    EXPECT_FALSE(rig.engine.holds().AnyHeld());
    EXPECT_EQ(rig.engine.timeScale(), 1.0f);
}

TEST(PauseMenu, TheRealMenuStartsTheClockAgain) {
    FrameRig rig;
    // The real menu's builder has to be registered under this index before the load that uses it.
    // MainMenuLoad() below skips the question, so one step is enough to arrive.
    rig.engine.RegisterScene(kMainMenuScene, BuildMainMenuScene);
    rig.engine.Step(kFrame);
    rig.pause().Pause();
    rig.pause().MainMenuLoad();
    rig.engine.Step(kFrame);
    ASSERT_EQ(rig.engine.activeSceneIndex(), kMainMenuScene);
    EXPECT_NE(MainMenu::Registered(), nullptr);
    EXPECT_EQ(rig.engine.timeScale(), 1.0f);
}

// Escape (or a phone's Back) pauses a running game and resumes it from the pause panel; a game
// sent to the background comes back paused. A game already held still is left alone.
TEST(PauseMenu, EscapeBackAndLeavingTheAppPause) {
    FrameRig rig;
    rig.engine.Step(kFrame);
    auto& p = rig.pause();
    platform::UIInput ui(rig.engine);
    platform::SdlEventRouter router(ui);
    // One press is one frame: BeginFrame() drops the previous press, the down and up events reach
    // the router, and the step lets the game react. Both events share one struct, with only the
    // type changed.
    auto press = [&](SDL_Scancode key) {
        platform::Input::BeginFrame();
        SDL_Event e{};
        e.key.keysym.scancode = key;
        e.key.keysym.sym = SDL_GetKeyFromScancode(key);
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            e.type = type;
            router.Handle(e, 1080, 1920);
        }
        rig.engine.Step(kFrame);
    };
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(PauseMenu::GameIsPaused);
    EXPECT_TRUE(p.pauseMenuUI->activeSelf());
    EXPECT_EQ(rig.engine.timeScale(), 0);
    press(SDL_SCANCODE_AC_BACK);
    EXPECT_FALSE(PauseMenu::GameIsPaused);
    EXPECT_FALSE(p.pauseMenuUI->activeSelf());
    EXPECT_EQ(rig.engine.timeScale(), 1);

    // The tree is opened while the pause panel is already up, so the first Escape goes back to
    // that panel and only the second one resumes the run.
    p.Pause();
    p.ShowSkillTree();
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(p.skillTreeUI->activeSelf()) << "the key closes the skill tree too";
    EXPECT_TRUE(p.pauseMenuUI->activeSelf()) << "back to the pause panel it was opened from";
    EXPECT_TRUE(PauseMenu::GameIsPaused);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(PauseMenu::GameIsPaused);

    // Going to the background pauses, but coming back must not undo it. An Escape still counted as
    // pressed in the step below would resume the game and spoil the check.
    rig.engine.ApplicationPause(true);
    EXPECT_TRUE(PauseMenu::GameIsPaused);
    EXPECT_TRUE(p.pauseMenuUI->activeSelf());
    rig.engine.ApplicationPause(false);
    platform::Input::BeginFrame();  // as each frame does: no key left pressed
    rig.engine.Step(kFrame);
    EXPECT_TRUE(p.pauseMenuUI->activeSelf()) << "the panel waits for the player";
    p.Resume();

    // Takes the level-up hold directly, with no panel involved: the hold alone has to keep both
    // the background pause and Escape from pausing. The Resume() before it matters, as the flag
    // would otherwise still be true.
    rig.engine.holds().Take(holds::kLevelUp);
    rig.engine.ApplicationPause(true);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(PauseMenu::GameIsPaused);
    EXPECT_FALSE(p.pauseMenuUI->activeSelf());
}

}  // namespace
}  // namespace hexfall::test

#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

// Escape and the phone's Back button in the game: pause, resume from the pause panel and from
// the skill tree; nothing while a level-up has stopped the game.
TEST(PauseKeysInTheGame, EscapeAndBackPauseAndResume) {
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        SCOPED_TRACE(SDL_GetScancodeName(key));
        GameSceneRig rig;
        PauseMenu& p = rig.pause();
        rig.PressKey(key);
        EXPECT_TRUE(p.pauseMenuUI->activeSelf());
        EXPECT_EQ(rig.engine.timeScale(), 0.0f);
        EXPECT_TRUE(PauseMenu::GameIsPaused);
        rig.PressKey(key);
        EXPECT_FALSE(p.pauseMenuUI->activeSelf());
        EXPECT_EQ(rig.engine.timeScale(), 1.0f);
        EXPECT_FALSE(PauseMenu::GameIsPaused);

        rig.Tap(rig.Named("SkillTreeButton"));
        ASSERT_TRUE(p.skillTreeUI->activeSelf());
        rig.PressKey(key);
        EXPECT_FALSE(p.skillTreeUI->activeSelf());
        EXPECT_TRUE(p.pauseButton->activeSelf());
        EXPECT_EQ(rig.engine.timeScale(), 1.0f);

        // The level-up has already stopped time, so a scale of 0 would not show whether the key
        // paused as well; the pause panel staying hidden does.
        rig.LevelUpNow();
        ASSERT_TRUE(rig.levels().spellButtonsUI->activeInHierarchy());
        rig.PressKey(key);
        EXPECT_FALSE(p.pauseMenuUI->activeSelf()) << "paused behind the level-up panel";
        EXPECT_EQ(rig.engine.timeScale(), 0.0f);
    }
}

}  // namespace
}  // namespace hexfall::test

#include "enemies/FloatingNumberPool.h"
#include "platform/io/Preferences.h"
#include "platform/ui/TextLabel.h"

namespace hexfall::test {
namespace {

// Options from the pause panel, with real taps: the damage-number setting cycles, is kept in
// the preferences and holds for the next run; Escape and Close go back to the pause panel.
TEST(PauseOptions, ReachedFromThePausePanelAndKeptForTheNextRun) {
    FloatingNumberPool::mode = DamageNumberMode::All;
    GameSceneRig rig;
    PauseMenu& p = rig.pause();
    rig.Tap(rig.Named("PauseButton"));
    ASSERT_TRUE(p.pauseMenuUI->activeSelf());
    rig.Tap(rig.Named("OptionsButton"));
    ASSERT_NE(p.optionsUI, nullptr);
    ASSERT_TRUE(p.optionsUI->activeInHierarchy());
    EXPECT_EQ(rig.engine.timeScale(), 0.0f) << "still paused";

    auto* numbers = p.optionsUI->FindChild("Panel")->FindChild("DamageNumbersButton");
    ASSERT_NE(numbers, nullptr);
    auto* caption = numbers->GetChild(0)->GetComponent<platform::TextLabel>();
    EXPECT_EQ(caption->text, "ALL");
    // With a second listener on the button, one tap could move the setting two steps, from ALL
    // straight to OFF.
    EXPECT_EQ(numbers->GetComponent<platform::Button>()->listenerCount(), 1u);
    EXPECT_TRUE(numbers->activeInHierarchy());
    // Five taps from All go once round the three modes and stop at Off in the second round. That
    // covers the wrap back to All and leaves a stored value that differs from the All set by hand
    // further down.
    const struct {
        DamageNumberMode mode;
        const char* caption;
    } cycle[] = {{DamageNumberMode::BigHits, "BIG HITS ONLY"},
                 {DamageNumberMode::Off, "OFF"},
                 {DamageNumberMode::All, "ALL"},
                 {DamageNumberMode::BigHits, "BIG HITS ONLY"},
                 {DamageNumberMode::Off, "OFF"}};
    for (const auto& c : cycle) {
        rig.Tap(numbers);
        EXPECT_EQ(FloatingNumberPool::mode, c.mode) << c.caption;
        EXPECT_EQ(caption->text, c.caption);
    }
    // Off is stored as 2. The fallback of -1 differs from it, so a missing entry fails the check.
    EXPECT_FLOAT_EQ(platform::Preferences(platform::Preferences::DefaultPath()).GetFloat("DamageNumbers", -1), 2.0f);

    rig.PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(p.optionsUI->activeSelf());
    EXPECT_TRUE(p.pauseMenuUI->activeSelf()) << "Escape closes the options only";
    rig.Tap(rig.Named("OptionsButton"));
    rig.Tap(p.optionsUI->FindChild("Panel")->FindChild("CloseButton"));
    EXPECT_FALSE(p.optionsUI->activeSelf());
    EXPECT_TRUE(p.pauseMenuUI->activeSelf());

    // The next run reads the stored setting before anyone opens the options.
    FloatingNumberPool::mode = DamageNumberMode::All;
    // The static mode was put back to All just before, so Off can only come from the stored
    // preference read during this load or the frame after it.
    rig.engine.LoadSceneNow(kGameScene);
    rig.Frame();
    EXPECT_EQ(FloatingNumberPool::mode, DamageNumberMode::Off);
    FloatingNumberPool::mode = DamageNumberMode::All;
}

}  // namespace
}  // namespace hexfall::test
