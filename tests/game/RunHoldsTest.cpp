// The game stands still whenever the player cannot play: on the real game scene, with the
// player's taps and keys, nothing advances (clock, enemies, hits, level-ups) while anything
// stops the game, and it runs again exactly when the last stopper has gone.
#include <vector>
#include "enemies/Enemy.h"
#include "platform/ui/Button.h"
#include "progression/SpellButton.h"
#include "progression/SpellButtonChild.h"
#include "progression/SpellUpgradeButton.h"
#include "support/GameSceneRig.h"

namespace hexfall::test {
namespace {

// What moves when the game runs.
struct GameState {
    float clock = 0;
    double gameTime = 0;
    float heroHealth = 0;
    std::vector<platform::Vec2> enemies;

    explicit GameState(GameSceneRig& rig)
        : clock(rig.timer().timeDuration), gameTime(rig.engine.time()), heroHealth(rig.player().playerHealth) {
        for (Enemy* e : rig.engine.FindObjectsOfType<Enemy>()) enemies.push_back(e->object().position().xy());
    }
    bool operator==(const GameState& o) const {
        if (clock != o.clock || gameTime != o.gameTime || heroHealth != o.heroHealth || enemies.size() != o.enemies.size())
            return false;
        for (size_t i = 0; i < enemies.size(); ++i)
            if (enemies[i].x != o.enemies[i].x || enemies[i].y != o.enemies[i].y) return false;
        return true;
    }
};

// Out for a while: advertisements are loaded and enemies are about.
void IntoTheRun(GameSceneRig& rig) {
    rig.Run(3.0f);
    ASSERT_FALSE(rig.engine.FindObjectsOfType<Enemy>().empty());
}

// A tap on the middle of the active object of that name.
void TapNamed(GameSceneRig& rig, const char* name) {
    platform::SceneObject* o = rig.Named(name);
    if (!o) {
        ADD_FAILURE() << name << " is not on screen";
        return;
    }
    rig.Tap(o);
}

bool LevelUpPanelUp(GameSceneRig& rig) { return rig.levels().spellButtonsUI->activeInHierarchy(); }

void GainALevel(GameSceneRig& rig) { rig.levels().AddExperience(rig.levels().neededXP - rig.levels().totalXP); }

// The first card, with real taps; an owned spell's card opens the upgrade pop-up, closed with
// NO THANKS. Waits out the panels' guard against presses that begin as they open.
void PickACard(GameSceneRig& rig) {
    auto* panel = rig.levels().spellButtonsUI->GetComponent<SpellButton>();
    rig.Run(0.4f);
    rig.Tap(&panel->abilityButtons[0]->object());
    if (rig.engine.FindObjectOfType<SpellUpgradeButton>() != nullptr) {
        rig.Run(0.4f);
        TapNamed(rig, "UpgradeNoThanksButton");
    }
    ASSERT_FALSE(LevelUpPanelUp(rig));
}

void TapTheAdvertisementsX(GameSceneRig& rig) {
    ASSERT_TRUE(rig.sdk().showing());
    rig.Tap(&rig.sdk().closeButton()->object());
}

// Die, WATCH AD TO REVIVE, and leave the simulated advertisement's "Reward earned!" up: the
// hero is revived behind it, but nothing moves, nothing hits and no level-up opens until the
// X is tapped. Then the game runs, and the level-up that came meanwhile follows.
TEST(HoldsInTheGame, AnAdvertisementThatRevivedHoldsTheGameUntilItsX) {
    GameSceneRig rig;
    IntoTheRun(rig);
    rig.HeroFalls();
    rig.Run(0.5f);
    TapNamed(rig, "ReviveAdButton");
    ASSERT_TRUE(rig.sdk().showing());
    rig.Run(5.5f);  // the advertisement's countdown: the reward is paid
    ASSERT_TRUE(rig.player().object().activeSelf()) << "revived";
    ASSERT_FALSE(rig.screen().ReviveUI->activeSelf());
    const GameState revived(rig);
    rig.Run(6.0f);
    EXPECT_TRUE(GameState(rig) == revived) << "the game ran under the advertisement";
    EXPECT_EQ(rig.timer().timeDuration, revived.clock);
    EXPECT_EQ(rig.engine.timeScale(), 0.0f);
    GainALevel(rig);  // a kill that landed as the hero came back
    rig.Run(4.0f);
    EXPECT_FALSE(LevelUpPanelUp(rig)) << "a level-up panel opened under the advertisement";
    EXPECT_TRUE(GameState(rig) == revived);

    TapTheAdvertisementsX(rig);
    rig.Run(1.0f);
    EXPECT_TRUE(LevelUpPanelUp(rig)) << "the level-up comes once the hero is back in play";
    PickACard(rig);
    rig.Run(1.5f);
    EXPECT_GT(rig.timer().timeDuration, revived.clock + 1) << "still held after the advertisement went";
}

// A kill that crosses the experience need in the step of the fatal hit, in either order:
// no level-up panel over the revive offer or the game-over panel, and the game stays still.
// The level-up comes after a revive, once back in play; a run that ends drops it.
TEST(HoldsInTheGame, ALevelUpAsTheHeroFallsWaitsForTheHeroOrIsDropped) {
    struct Case {
        const char* what;
        bool killFirst;
        bool revive;
    };
    const Case cases[] = {{"kill, then the fatal hit; revived", true, true},
                          {"fatal hit, then the kill; revived", false, true},
                          {"kill, then the fatal hit; NO THANKS", true, false},
                          {"fatal hit, then the kill; NO THANKS", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSceneRig rig;
        IntoTheRun(rig);
        const int level = rig.levels().currentLevel;
        rig.Frame([&] {
            if (c.killFirst) GainALevel(rig);
            rig.HeroFalls();
            if (!c.killFirst) GainALevel(rig);
        });
        const GameState down(rig);
        rig.Run(2.0f);
        EXPECT_FALSE(LevelUpPanelUp(rig)) << "over the revive offer";
        EXPECT_TRUE(rig.screen().ReviveUI->activeInHierarchy());
        EXPECT_TRUE(GameState(rig) == down) << "the game ran with the hero down";
        if (c.revive) {
            TapNamed(rig, "ReviveAdButton");
            rig.Run(5.5f);
            TapTheAdvertisementsX(rig);
            rig.Run(1.0f);
            EXPECT_TRUE(LevelUpPanelUp(rig)) << "the level-up after the revive";
            EXPECT_EQ(rig.levels().currentLevel, level + 1);
            PickACard(rig);
            rig.Run(1.2f);
            EXPECT_EQ(rig.engine.timeScale(), 1.0f);
        } else {
            TapNamed(rig, "NoThanksButton");
            ASSERT_TRUE(rig.screen().GameOverScreenObj->activeInHierarchy());
            const GameState over(rig);
            rig.Run(2.0f);
            EXPECT_FALSE(LevelUpPanelUp(rig)) << "over the game-over panel";
            EXPECT_EQ(rig.levels().currentLevel, level) << "dropped with the run";
            EXPECT_TRUE(GameState(rig) == over);
        }
    }
}

// The revive offer is seen for its nine seconds every time: nothing opens over it (a level-up
// that came with the fatal hit did, and the count ran on under it), and seconds in which the
// app was in the background do not count.
TEST(HoldsInTheGame, TheReviveOfferIsSeenForItsNineSeconds) {
    struct Case {
        const char* what;
        bool levelUpAsTheHeroFalls;
        bool toTheBackground;
    };
    for (const Case& c : {Case{"a level-up with the fatal hit", true, false}, Case{"the app in the background", false, true}}) {
        SCOPED_TRACE(c.what);
        GameSceneRig rig;
        IntoTheRun(rig);
        rig.Frame([&] {
            if (c.levelUpAsTheHeroFalls) GainALevel(rig);
            rig.HeroFalls();
        });
        int framesSeen = 0;
        for (int i = 0; i < 60 * 20 && !rig.screen().GameOverScreenObj->activeSelf(); ++i) {
            if (c.toTheBackground && i == 120) rig.engine.ApplicationPause(true);
            if (c.toTheBackground && i == 360) rig.engine.ApplicationPause(false);
            const bool inBackground = c.toTheBackground && i >= 120 && i < 360;
            if (rig.screen().ReviveUI->activeInHierarchy() && !LevelUpPanelUp(rig) && !inBackground) ++framesSeen;
            rig.Frame();
        }
        ASSERT_TRUE(rig.screen().GameOverScreenObj->activeSelf());
        EXPECT_GE(framesSeen, 9 * 60 - 2) << "the offer closed " << framesSeen << " frames after it was seen";
        EXPECT_LE(framesSeen, 9 * 60 + 60);
    }
}

// One step of a table row: what the player (or the system) does, and whether anything still
// stops the game afterwards.
struct Step {
    const char* what;
    void (*act)(GameSceneRig&);
    bool heldAfter;
};

void TapPause(GameSceneRig& r) { TapNamed(r, "PauseButton"); }
void TapResume(GameSceneRig& r) { TapNamed(r, "ResumeButton"); }
void LevelUpPanel(GameSceneRig& r) {
    GainALevel(r);
    r.Run(0.6f);
}
void Pick(GameSceneRig& r) { PickACard(r); }
void Fall(GameSceneRig& r) { r.HeroFalls(); }
void WatchReviveAd(GameSceneRig& r) { TapNamed(r, "ReviveAdButton"); }
void AdPaysOut(GameSceneRig& r) { r.Run(5.5f); }
void CloseAd(GameSceneRig& r) { TapTheAdvertisementsX(r); }
void ToBackground(GameSceneRig& r) { r.engine.ApplicationPause(true); }
void FromBackground(GameSceneRig& r) { r.engine.ApplicationPause(false); }
void Reroll(GameSceneRig& r) {
    r.Run(0.4f);
    TapNamed(r, "RerollButton");
}

// Pairs of stoppers, in both orders where the game allows both; each row ends in play.
TEST(HoldsInTheGame, PairsOfStoppersHoldTheGameUntilTheLastHasGone) {
    struct Row {
        const char* name;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        {"pause during the level-up burst",
         {{"level-up", GainALevel, true},
          {"pause", TapPause, true},
          {"resume", TapResume, true},
          {"card", Pick, false}}},
        {"a level-up while paused",
         {{"pause", TapPause, true}, {"kill", GainALevel, true}, {"resume", TapResume, true},
          {"burst", [](GameSceneRig& r) { r.Run(0.6f); }, true}, {"card", Pick, false}}},
        {"advertisement during the revive offer",
         {{"fall", Fall, true}, {"watch", WatchReviveAd, true}, {"reward", AdPaysOut, true}, {"X", CloseAd, false}}},
        {"advertisement during the level-up",
         {{"level-up", LevelUpPanel, true}, {"reroll", Reroll, true}, {"reward", AdPaysOut, true},
          {"X", CloseAd, true}, {"card", Pick, false}}},
        {"death during the ramp",
         {{"level-up", LevelUpPanel, true}, {"card", [](GameSceneRig& r) { PickACard(r); r.Run(0.2f); }, false},
          {"fall", Fall, true}, {"watch", WatchReviveAd, true}, {"reward", AdPaysOut, true}, {"X", CloseAd, false}}},
        {"background during the advertisement, back first",
         {{"fall", Fall, true}, {"watch", WatchReviveAd, true}, {"away", ToBackground, true},
          {"reward", AdPaysOut, true}, {"back", FromBackground, true}, {"X", CloseAd, false}}},
        {"background during the advertisement, X first",
         {{"fall", Fall, true}, {"watch", WatchReviveAd, true}, {"reward", AdPaysOut, true}, {"away", ToBackground, true},
          {"X", CloseAd, true}, {"back", FromBackground, false}}},
        {"background during the level-up panel",
         {{"level-up", LevelUpPanel, true}, {"away", ToBackground, true}, {"back", FromBackground, true},
          {"card", Pick, false}}},
        {"background while running, then the pause it leaves",
         {{"away", ToBackground, true}, {"back", FromBackground, true}, {"resume", TapResume, false}}},
        {"background during the pause",
         {{"pause", TapPause, true}, {"away", ToBackground, true}, {"back", FromBackground, true},
          {"resume", TapResume, false}}},
        {"skill tree during the pause",
         {{"pause", TapPause, true},
          {"tree", [](GameSceneRig& r) { r.Tap(r.pause().pauseMenuUI->FindChild("Panel")->FindChild("PauseSkillTreeButton")); }, true},
          {"close", [](GameSceneRig& r) { TapNamed(r, "SkillTreeClose"); }, true},
          {"resume", TapResume, false}}},
        {"background during the skill tree",
         {{"tree", [](GameSceneRig& r) { TapNamed(r, "SkillTreeButton"); }, true}, {"away", ToBackground, true},
          {"back", FromBackground, true}, {"close", [](GameSceneRig& r) { TapNamed(r, "SkillTreeClose"); }, false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameSceneRig rig;
        IntoTheRun(rig);
        for (const Step& step : row.steps) {
            SCOPED_TRACE(step.what);
            step.act(rig);
            const GameState after(rig);
            rig.Run(0.3f);  // short: a level-up's burst lasts half a second
            if (step.heldAfter) {
                EXPECT_TRUE(GameState(rig) == after) << "the game moved";
            } else {
                EXPECT_GT(rig.timer().timeDuration, after.clock) << "still held";
                EXPECT_GT(rig.engine.timeScale(), 0.0f);
            }
        }
    }
}

}  // namespace
}  // namespace hexfall::test
