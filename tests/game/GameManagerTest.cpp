#include <gtest/gtest.h>
#include "game/FrameRig.h"
#include "progression/SpellButton.h"
#include "spells/SpellRecord.h"
#include "spells/SpellManager.h"
#include "spells/behaviours/SpellBehaviour.h"
#include "progression/SpellUpgradeButton.h"

namespace hexfall::test {
namespace {

// Panels that only count what the game manager asks of them.
struct CountingSpellButton : SpellButton {
    static inline int rerollCalls = 0;
    void Reroll() override { ++rerollCalls; }
};
struct CountingUpgradeButton : SpellUpgradeButton {
    static inline int upgradeLv2Calls = 0;
    void ClickUpgradeLv2() override { ++upgradeLv2Calls; }
};

TEST(GameManager, FirstFrameBringsTheHeroOnAtTheDisplaysRate) {
    FrameRig rig;
    rig.engine.screenRefreshRate = 120;
    rig.save().healthUpgradeLevel = 2;
    EXPECT_FALSE(rig.hero()->activeSelf());
    rig.engine.Step(kFrame);
    EXPECT_TRUE(rig.hero()->activeInHierarchy());
    EXPECT_EQ(rig.engine.targetFrameRate, 120);
    EXPECT_FLOAT_EQ(rig.player().playerHealth, rig.player().playerMaxHealth * 1.1f);
    EXPECT_EQ(rig.gm().adManagerRef, AdManager::instance());
    EXPECT_NE(rig.gm().enemyLayer, 0u);
}

TEST(GameManager, TheLastRewardRequestIsTheOnePaid) {
    FrameRig rig;
    rig.engine.Step(kFrame);
    auto* panels = rig.engine.CreateObject("Panels");
    auto* offers = panels->AddComponent<CountingSpellButton>();
    auto* popup = panels->AddComponent<CountingUpgradeButton>();
    rig.gm().rerollReward = {offers, [offers] { offers->Reroll(); }};
    rig.gm().doubleLevelReward = {popup, [popup] { popup->ClickUpgradeLv2(); }};
    int rerolls = CountingSpellButton::rerollCalls, doubles = CountingUpgradeButton::upgradeLv2Calls;

    rig.gm().ShowAd(GameManager::RewardType::Reroll);
    rig.gm().ShowAd(GameManager::RewardType::DoubleAbilityLevel);
    rig.gm().GiveAdReward();
    EXPECT_EQ(CountingUpgradeButton::upgradeLv2Calls, doubles + 1);
    EXPECT_EQ(CountingSpellButton::rerollCalls, rerolls);

    rig.HeroDown();
    rig.gm().ReviveAD();
    rig.gm().ShowAd(GameManager::RewardType::Reroll);
    rig.gm().GiveAdReward();
    EXPECT_EQ(CountingSpellButton::rerollCalls, rerolls + 1);
    EXPECT_FALSE(rig.hero()->activeSelf()) << "the earlier revive request was not paid";
    EXPECT_EQ(rig.engine.timeScale(), 0.0f);
}

TEST(GameManager, NoAdvertisementNoticeFitsTheConnectionAndTheNextPressClearsIt) {
    struct Case {
        bool offline;
        const char* shown;
        const char* text;
    };
    const Case cases[] = {{true, "NoADNetworkUI", "No internet connection"},
                          {false, "NoADUI", "No advertisement available right now"}};
    for (const auto& c : cases) {
        FrameRig rig;
        rig.sdk().SetOffline(c.offline);
        rig.engine.Step(kFrame);
        rig.gm().ReviveAD();  // nothing is loaded yet
        auto* shown = std::string(c.shown) == "NoADUI" ? rig.gm().NoADUI : rig.gm().NoADNetworkUI;
        auto* other = shown == rig.gm().NoADUI ? rig.gm().NoADNetworkUI : rig.gm().NoADUI;
        EXPECT_TRUE(shown->activeSelf()) << c.shown;
        EXPECT_FALSE(other->activeSelf()) << c.shown;
        EXPECT_EQ(shown->GetComponentInChildren<platform::TextLabel>()->text, c.text);
        EXPECT_FALSE(rig.sdk().showing());
        rig.Run(0.5f);
        EXPECT_TRUE(shown->activeSelf()) << "stays until a press";
        rig.Press();
        EXPECT_FALSE(shown->activeSelf()) << c.shown;
        EXPECT_FALSE(other->activeSelf()) << c.shown;
    }
}

TEST(GameManager, ARevivePaidByAnAdvertisementDuringTheCountdownBringsTheHeroBack) {
    FrameRig rig;
    rig.save().healthUpgradeLevel = 4;
    rig.save().ownRevive = 2;
    // One owned spell, so the rebuild of the spells after the revive shows in the log.
    SpellRecord bolt;
    bolt.isProNumberIncreases = IsProNumberIncreases::No;
    auto* boltTemplate = rig.engine.CreateTemplate(
        "Bolt", [&bolt](platform::SceneObject& o) { o.AddComponent<SpellBehaviour>()->spell = &bolt; }, false);
    SpellManager::Instance()->unlockedAbilities = {boltTemplate};
    rig.Run(1.5f);  // advertisements are loaded a second in
    ASSERT_TRUE(rig.sdk().IsRewardedReady(rig.engine.FindObjectOfType<AdManager>()->rewardAdID));
    rig.player().ownRevive = 2;
    rig.player().playerHealth = 0;
    rig.HeroDown();
    EXPECT_TRUE(rig.screen().ReviveUI->activeSelf());
    EXPECT_FALSE(rig.gm().UICanvasObj->activeSelf());

    rig.gm().ReviveAD();  // the revive offer's advertisement button
    ASSERT_TRUE(rig.sdk().showing());
    rig.Run(5.1f);  // the advertisement counts down in real time while the game is frozen
    EXPECT_TRUE(rig.hero()->activeInHierarchy());
    EXPECT_EQ(rig.engine.timeScale(), 0.0f) << "held while the advertisement is still on screen";
    EXPECT_FLOAT_EQ(rig.player().playerHealth, rig.player().playerMaxHealth * 1.2f);
    EXPECT_EQ(rig.player().ownRevive, 1);
    EXPECT_FALSE(rig.screen().ReviveUI->activeSelf());
    EXPECT_TRUE(rig.gm().UICanvasObj->activeSelf());
    EXPECT_TRUE(platform::Log::Contains("ResetSkillsNormal")) << "the spells were rebuilt";
    EXPECT_TRUE(platform::Log::Contains("killed")) << "the blast went off";
    auto* blast = rig.engine.Find("ReviveBlast");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->position().xy(), rig.hero()->position().xy());

    rig.sdk().CloseAd();
    rig.Run(0.1f);
    EXPECT_EQ(rig.engine.timeScale(), 1.0f) << "back in play once the advertisement has gone";
    rig.Run(10);  // past the end of the nine-second offer
    EXPECT_FALSE(rig.screen().GameOverScreenObj->activeSelf()) << "the countdown was stopped";
    EXPECT_FALSE(rig.screen().CountDownRoutine && rig.engine.IsRunning(rig.screen().CountDownRoutine));
}

// The revive advertisement lasts five real seconds; with three left on the countdown it must
// still revive, and the run must not end under it.
TEST(GameManager, TheReviveCountdownHoldsWhileItsAdvertisementShows) {
    FrameRig rig;
    rig.Run(1.5f);  // advertisements are loaded a second in
    rig.player().ownRevive = 1;
    rig.HeroDown();
    rig.Run(6.0f);
    ASSERT_EQ(rig.screen().countDown, 3);
    rig.gm().ReviveAD();
    ASSERT_TRUE(rig.sdk().showing());
    rig.Run(4.0f);
    EXPECT_EQ(rig.screen().countDown, 3) << "the countdown ran under the advertisement";
    EXPECT_FALSE(rig.screen().GameOverScreenObj->activeSelf());
    rig.Run(1.2f);  // the reward
    EXPECT_TRUE(rig.hero()->activeInHierarchy());
    rig.sdk().CloseAd();
    rig.Run(0.1f);
    EXPECT_EQ(rig.engine.timeScale(), 1.0f);
    EXPECT_FALSE(rig.screen().ReviveUI->activeSelf());
}

// Closed early the advertisement pays nothing and the count goes on, a full second later.
TEST(GameManager, ACountdownHeldByAClosedAdvertisementGoesOnAfterIt) {
    FrameRig rig;
    rig.Run(1.5f);
    rig.player().ownRevive = 1;
    rig.HeroDown();
    rig.Run(7.5f);
    ASSERT_EQ(rig.screen().countDown, 2);
    rig.gm().ReviveAD();
    rig.Run(2.0f);
    rig.sdk().CloseAd();
    rig.Run(0.95f);
    EXPECT_EQ(rig.screen().countDown, 2);
    rig.Run(2.2f);
    EXPECT_EQ(rig.screen().countDown, 0);
    EXPECT_TRUE(rig.screen().GameOverScreenObj->activeSelf());
    EXPECT_FALSE(rig.hero()->activeSelf());
}

// A reward that arrives when what asked for it is gone pays nothing: no revive behind the
// game-over panel (and no second payout at the next death), no re-roll or double upgrade of a
// closed panel.
TEST(GameManager, ALateRewardPaysNothing) {
    {
        FrameRig rig;
        rig.Run(1.5f);
        rig.player().ownRevive = 1;
        rig.HeroDown();
        rig.gm().ReviveAD();
        ASSERT_TRUE(rig.sdk().showing());
        rig.screen().ShowGameOverUI();  // "No thanks", or a countdown that ended first
        int goldAfterRun = rig.save().totalGold;
        rig.Run(6.0f);  // the reward comes in
        EXPECT_FALSE(rig.hero()->activeSelf()) << "revived behind the game-over panel";
        EXPECT_EQ(rig.engine.timeScale(), 0.0f);
        EXPECT_EQ(rig.player().ownRevive, 1);
        rig.screen().ShowGameOverUI();
        EXPECT_EQ(rig.save().totalGold, goldAfterRun) << "the run was paid twice";
    }
    FrameRig rig;
    rig.engine.Step(kFrame);
    auto* panels = rig.engine.CreateObject("Panels");
    auto* offers = panels->AddComponent<CountingSpellButton>();
    auto* popup = panels->AddComponent<CountingUpgradeButton>();
    rig.gm().rerollReward = {offers, [offers] { offers->Reroll(); }};
    rig.gm().doubleLevelReward = {popup, [popup] { popup->ClickUpgradeLv2(); }};
    int rerolls = CountingSpellButton::rerollCalls, doubles = CountingUpgradeButton::upgradeLv2Calls;
    for (auto reward : {GameManager::RewardType::Reroll, GameManager::RewardType::DoubleAbilityLevel}) {
        panels->SetActive(true);
        rig.gm().ShowAd(reward);
        panels->SetActive(false);  // the panel closed while the advertisement played
        rig.gm().GiveAdReward();
    }
    EXPECT_EQ(CountingSpellButton::rerollCalls, rerolls);
    EXPECT_EQ(CountingUpgradeButton::upgradeLv2Calls, doubles);
}

// A fast tap: press and release in one frame, and the release's click opens the notice.
TEST(GameManager, ANoticeSurvivesTheTapThatOpenedIt) {
    FrameRig rig;
    rig.sdk().SetOffline(true);
    rig.engine.Step(kFrame);
    // A tap on the revive button: the tap and the button's press reach the same step.
    rig.engine.intents().AddHandler([&](std::string_view control) {
        if (control != "ReviveAdButton") return false;
        rig.gm().ReviveAD();  // what the button's click does
        return true;
    });
    platform::Input::BeginFrame();
    platform::Input::FeedPointerDown({200, 200});
    platform::Input::FeedPointerUp({200, 200});
    rig.engine.intents().Press("ReviveAdButton");
    rig.engine.Step(kFrame);
    EXPECT_TRUE(rig.gm().NoADNetworkUI->activeSelf()) << "closed by the tap that opened it";
    rig.Press();
    EXPECT_FALSE(rig.gm().NoADNetworkUI->activeSelf()) << "the next tap closes it";
}

TEST(GameManager, ASecondGameManagerRemovesItsOwnObject) {
    FrameRig rig;
    rig.engine.Step(kFrame);
    GameManager* first = &rig.gm();
    auto* second = rig.engine.CreateObject("GameManager2")->AddComponent<GameManager>();
    rig.engine.Step(kFrame);
    EXPECT_TRUE(second->object().destroyed());
    EXPECT_EQ(GameManager::instance(), first);
    EXPECT_FALSE(first->object().destroyed());
}

}  // namespace
}  // namespace hexfall::test
