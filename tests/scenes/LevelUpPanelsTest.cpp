// The level-up panel against a thumb that keeps tapping: the HUD behind it, and presses that
// begin as the panel or its pop-up opens.
#include <algorithm>
#include "support/GameSceneRig.h"
#include "progression/SpellButton.h"
#include "progression/SpellButtonChild.h"
#include "progression/SpellUpgradeButton.h"
#include "spells/SpellManager.h"

namespace hexfall::test {
namespace {

// Enough experience for a level-up, then frames until the panel shows (the burst before it
// holds the game still for half a real second).
void LevelUpUntilThePanelShows(GameSceneRig& rig) {
    rig.levels().AddExperience(rig.levels().neededXP - rig.levels().totalXP);
    for (int i = 0; i < 60 && !rig.levels().spellButtonsUI->activeInHierarchy(); ++i) rig.Frame();
    ASSERT_TRUE(rig.levels().spellButtonsUI->activeInHierarchy());
}

// The pause button and the skill tree button of the HUD can still be tapped during the burst;
// whatever way the player comes back, the level-up that began holds the game until a card
// is picked. Once the panel is up its backdrop covers the HUD.
TEST(LevelUpPanelInTheGame, APauseDuringTheBurstGivesTheHoldBack) {
    struct Case {
        const char* what;
        const char* open;   // HUD button tapped during the burst
        void (*back)(GameSceneRig&);
    };
    const Case cases[] = {
        {"pause, RESUME", "PauseButton", [](GameSceneRig& r) { r.Tap(r.Named("ResumeButton")); }},
        {"pause, Escape", "PauseButton", [](GameSceneRig& r) { r.PressKey(SDL_SCANCODE_ESCAPE); }},
        {"skill tree, CLOSE", "SkillTreeButton", [](GameSceneRig& r) { r.Tap(r.Named("SkillTreeClose")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSceneRig rig;
        PauseMenu& p = rig.pause();
        rig.levels().AddExperience(rig.levels().neededXP - rig.levels().totalXP);
        rig.Run(0.2f);
        ASSERT_EQ(rig.engine.timeScale(), 0.0f);
        rig.Tap(rig.Named(c.open));
        ASSERT_TRUE(p.pauseMenuUI->activeSelf() || p.skillTreeUI->activeSelf());
        rig.Run(0.5f);
        ASSERT_TRUE(rig.levels().spellButtonsUI->activeInHierarchy()) << "the level-up goes on under the pause";
        c.back(rig);
        EXPECT_FALSE(p.pauseMenuUI->activeSelf());
        EXPECT_FALSE(p.skillTreeUI->activeSelf());
        EXPECT_FALSE(PauseMenu::GameIsPaused);
        const double clock = rig.engine.time();
        const float timer = rig.timer().timeDuration;
        rig.Run(1.0f);
        EXPECT_EQ(rig.engine.timeScale(), 0.0f);
        EXPECT_EQ(rig.engine.time(), clock) << "the game ran behind the level-up panel";
        EXPECT_EQ(rig.timer().timeDuration, timer);

        for (const char* hud : {"PauseButton", "SkillTreeButton"}) {
            rig.Tap(rig.Named(hud));
            EXPECT_FALSE(p.pauseMenuUI->activeSelf()) << hud << " through the panel";
            EXPECT_FALSE(p.skillTreeUI->activeSelf()) << hud << " through the panel";
        }
        rig.PressKey(SDL_SCANCODE_ESCAPE);
        EXPECT_FALSE(p.pauseMenuUI->activeSelf()) << "Escape behind the level-up panel";

        // A pick lets the game run again.
        auto* panel = rig.levels().spellButtonsUI->GetComponent<SpellButton>();
        auto* card = panel->abilityButtons[0]->object().GetComponent<SpellButtonChild>();
        auto& owned = SpellManager::Instance()->unlockedAbilities;
        ASSERT_NE(card->buttonAbility, nullptr);
        const bool opensPopup = std::find(owned.begin(), owned.end(), card->buttonAbility) != owned.end();
        rig.Tap(&panel->abilityButtons[0]->object());
        if (opensPopup) rig.Run(0.4f), rig.Tap(rig.Named("UpgradeNoThanksButton"));
        rig.Run(1.2f);
        EXPECT_FALSE(rig.levels().spellButtonsUI->activeInHierarchy());
        EXPECT_EQ(rig.engine.timeScale(), 1.0f);
    }
}

// A press that begins right as the panel or its pop-up opens is a steering thumb, not a
// choice: nothing happens. The same tap a moment later counts.
TEST(LevelUpPanelInTheGame, PressesThatBeginAsItOpensAreIgnored) {
    GameSceneRig rig;
    LevelUpUntilThePanelShows(rig);
    auto* panel = rig.levels().spellButtonsUI->GetComponent<SpellButton>();
    auto* popup = rig.engine.FindObjectOfType<SpellUpgradeButton>(true);
    SpellManager& spells = *SpellManager::Instance();
    ASSERT_FALSE(spells.unlockedAbilities.empty());

    rig.Tap(rig.Named("RerollButton"));
    EXPECT_FALSE(rig.sdk().showing() || rig.gm().NoADUI->activeSelf()) << "an advertisement from a tap as the panel opened";

    // The first card offers the starting spell, so a pick opens the upgrade pop-up.
    platform::SceneObject* card = &panel->abilityButtons[0]->object();
    card->GetComponent<SpellButtonChild>()->buttonAbility = spells.unlockedAbilities[0];
    rig.Tap(card);
    EXPECT_FALSE(popup->object().activeSelf()) << "a card picked by a tap as the panel opened";
    rig.Run(0.4f);
    rig.Tap(card);
    ASSERT_TRUE(popup->object().activeInHierarchy());

    for (const char* choice : {"AdUpgradeButton", "UpgradeNoThanksButton"}) {
        ASSERT_TRUE(rig.Named(choice)->activeInHierarchy()) << choice;
        rig.Tap(rig.Named(choice));
        EXPECT_TRUE(popup->object().activeInHierarchy()) << choice << " taken as the pop-up opened";
        EXPECT_FALSE(rig.sdk().showing()) << choice;
    }
    rig.Run(0.4f);
    rig.Tap(rig.Named("UpgradeNoThanksButton"));
    EXPECT_FALSE(popup->object().activeInHierarchy());
    EXPECT_FALSE(rig.levels().spellButtonsUI->activeInHierarchy());

    // The next panel's re-roll, a moment after it opens, asks for its advertisement.
    rig.Run(1.2f);
    LevelUpUntilThePanelShows(rig);
    auto askedForAnAd = [&rig] { return rig.sdk().showing() || rig.gm().NoADUI->activeSelf(); };
    rig.Tap(rig.Named("RerollButton"));
    EXPECT_FALSE(askedForAnAd());
    rig.Run(0.4f);
    rig.Tap(rig.Named("RerollButton"));
    EXPECT_TRUE(askedForAnAd()) << "the advertisement, or the notice that none is ready";
}

}  // namespace
}  // namespace hexfall::test
