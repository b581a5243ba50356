/*
 * Checks what a level-up offers, what each card says and what a click on a card sets off. A test
 * sets the owned spells and their levels first and then opens the panel, since the draw depends on
 * how many are owned and which are below level 5. To check a card with a known spell, a test
 * writes it over the drawn one in buttonAbility. The time scale tells the state: 0 while a choice
 * is pending, 0.02 right after one.
 */
#include <algorithm>
#include <map>
#include <set>
#include "ProgressionFixture.h"
#include "game/GameManager.h"
#include "game/RunHolds.h"

namespace hexfall::test {

using SpellOfferTest = ProgressionTest;

// Twelve spells over 1200 draws give about 100 first places each, with a standard deviation near
// 10, so the bound of 50 lies about five deviations below and an even draw hardly ever fails it.
TEST_F(SpellOfferTest, BelowSevenOwnedCardsShowThreeDifferentSpellsAnyOfTwelveFirst) {
    OpenLevelUp();
    std::map<platform::SceneObject*, int> firstCard;
    for (int draw = 0; draw < 1200; ++draw) {
        auto offer = Offered();
        ASSERT_EQ(std::set<platform::SceneObject*>(offer.begin(), offer.end()).size(), 3u);
        for (auto* t : offer) ASSERT_NE(std::find(base.begin(), base.end(), t), base.end());
        ++firstCard[offer[0]];
        refs.spellButton->Reroll();
    }
    // A spell that never came first has no entry in the map, so the loop below could not notice
    // it; the size does.
    ASSERT_EQ(firstCard.size(), 12u);
    for (auto [t, n] : firstCard) EXPECT_GT(n, 50) << t->name;  // about 100 each
}

TEST_F(SpellOfferTest, SevenOwnedOffersOnlyTheUpgradeableOwnedSpells) {
    struct Case { int upgradeable; };
    for (Case c : {Case{2}, Case{3}}) {
        SCOPED_TRACE(c.upgradeable);
        std::vector<std::pair<platform::SceneObject*, int32_t>> owned;
        // With 2 upgradeable the seven levels are 2, 2, 5, 5, 5, 5, 5, which leaves two spells for
        // three cards.
        for (int i = 0; i < 7; ++i) owned.push_back({base[size_t(i)], i < c.upgradeable ? 2 : 5});
        Own(owned);
        std::set<platform::SceneObject*> allowed(base.begin(), base.begin() + c.upgradeable);
        refs.levelUpPanel->SetActive(true);
        for (int draw = 0; draw < 50; ++draw) {
            auto offer = Offered();
            std::set<platform::SceneObject*> shown(offer.begin(), offer.end());
            for (auto* t : offer) ASSERT_TRUE(allowed.count(t)) << t->name;
            if (c.upgradeable == 2) ASSERT_LT(shown.size(), 3u);  // one of them twice
            else ASSERT_EQ(shown, allowed);
            refs.spellButton->Reroll();
        }
        refs.levelUpPanel->SetActive(false);
    }
}

TEST_F(SpellOfferTest, MoreThanSevenOwnedClosesThePanelAndRunsTheGame) {
    std::vector<std::pair<platform::SceneObject*, int32_t>> owned;
    for (int i = 0; i < 8; ++i) owned.push_back({base[size_t(i)], 2});
    Own(owned);
    // The panel is opened by hand below, so the hold is taken by hand too; without one, a time
    // scale of 1 would not show that the panel gave it back.
    engine.holds().Take(holds::kLevelUp);
    refs.levelUpPanel->SetActive(true);
    EXPECT_FALSE(refs.levelUpPanel->activeSelf());
    EXPECT_EQ(engine.timeScale(), 1.0f);
}

TEST_F(SpellOfferTest, RerollWithoutAdvertisementKeepsTheOfferAndShowsTheNotice) {
    OpenLevelUp();
    auto before = Offered();
    refs.rerollButton->Click();
    EXPECT_TRUE(refs.noAdNotice->activeInHierarchy());
    EXPECT_EQ(Offered(), before);
    EXPECT_TRUE(refs.spellButton->AbilityButtonsParent->activeSelf());
    EXPECT_EQ(engine.timeScale(), 0.0f);
    refs.noAdNotice->GetComponent<platform::Button>()->Click();  // a tap dismisses it
    EXPECT_FALSE(refs.noAdNotice->activeSelf());
}

TEST_F(SpellOfferTest, RerollAsksTheGameManagerForARerollAdvertisement) {
    auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    // Starts from another reward, so that Reroll below can only come from the click.
    gm->pendingReward = GameManager::RewardType::Revive;
    OpenLevelUp();
    refs.rerollButton->Click();
    EXPECT_EQ(gm->pendingReward, GameManager::RewardType::Reroll);
    EXPECT_FALSE(refs.noAdNotice->activeSelf());
}

TEST_F(SpellOfferTest, CardShowsTheSpellWithItsLevelBeforeTheChoice) {
    SetLevel(base[3], 3);
    OpenLevelUp();
    refs.cards[0]->buttonAbility = base[3];
    refs.cards[1]->buttonAbility = base[5];
    // Switching the parent off and on makes the cards fill their labels again, now from the spells
    // written above.
    refs.spellButton->AbilityButtonsParent->SetActive(false);
    refs.spellButton->AbilityButtonsParent->SetActive(true);
    const SpellRecord* r = Rec(base[3]);
    EXPECT_EQ(CardLabel(0, "Level")->text, "LEVEL 3");
    EXPECT_EQ(CardLabel(1, "Level")->text, "LEVEL 0");
    EXPECT_EQ(CardLabel(0, "Name")->text, r->abilityName);
    EXPECT_EQ(CardLabel(0, "description")->text, r->Description.front());
    EXPECT_EQ(refs.cards[0]->skillIcon->sprite, r->aSprite);
    EXPECT_EQ(refs.cards[0]->skillElementBG->sprite, r->abilityBG);
    EXPECT_EQ(CardLabel(0, "Level")->color, (platform::Color{1, 128.0f / 255, 0, 1}));
    EXPECT_FLOAT_EQ(refs.cards[0]->cooldownWait.seconds, 2.0f);
}

TEST_F(SpellOfferTest, CardKeepsItsColourWhenTheColourTextDoesNotParse) {
    records[5].colorCode = "not a colour";
    OpenLevelUp();
    platform::TextLabel* label = CardLabel(0, "Level");
    // A colour set before the refresh and found unchanged after it shows that the card wrote none.
    label->color = platform::Color{0.1f, 0.2f, 0.3f, 1};
    refs.cards[0]->buttonAbility = base[5];
    refs.spellButton->AbilityButtonsParent->SetActive(false);
    refs.spellButton->AbilityButtonsParent->SetActive(true);
    EXPECT_EQ(label->color, (platform::Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(SpellOfferTest, LearningANewSpellStartsItClosesThePanelAndStartsTheRamp) {
    PutEnemyInRange();
    OpenLevelUp();
    platform::SceneObject* meteor = base[2];
    refs.cards[0]->buttonAbility = meteor;
    // The pool is full before the click, though the spell is not owned yet, so the one copy
    // missing afterwards is the first volley.
    ASSERT_EQ(PoolSize(meteor), size_t(SpellPool::kCopies));
    refs.cards[0]->object().GetComponent<platform::Button>()->Click();
    EXPECT_EQ(Level(meteor), 1);
    EXPECT_EQ(manager->unlockedAbilities.back(), meteor);
    EXPECT_EQ(manager->abilityCheckList.back(), meteor);
    EXPECT_EQ(PoolSize(meteor), size_t(SpellPool::kCopies) - 1);  // first volley at once
    EXPECT_EQ(anchor->childCount(), 0);
    EXPECT_FALSE(refs.levelUpPanel->activeSelf());
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.02f);
}

TEST_F(SpellOfferTest, LearningAnAuraPlacesOneCopyUnderTheAnchor) {
    OpenLevelUp();
    platform::SceneObject* shield = base[8];
    refs.cards[1]->buttonAbility = shield;
    refs.cards[1]->ClickedButton();
    ASSERT_EQ(anchor->childCount(), 1);
    auto* placed = anchor->GetChild(0)->GetComponent<SpellBehaviour>();
    EXPECT_EQ(placed->spell, Rec(shield));
    EXPECT_TRUE(anchor->GetChild(0)->activeInHierarchy());
    EXPECT_EQ(placed->abilityLevel, 1);
    EXPECT_EQ(Level(shield), 1);
    EXPECT_FALSE(refs.levelUpPanel->activeSelf());
}

TEST_F(SpellOfferTest, SixthLearnedSpellSwitchesTheNextOfferToOwnedSpells) {
    // Six owned and one learned make seven, so the next draw may use only base[0] to base[6].
    Own({{base[0], 2}, {base[1], 1}, {base[2], 1}, {base[3], 1}, {base[4], 1}, {base[5], 1}});
    OpenLevelUp();
    refs.cards[0]->buttonAbility = base[6];
    refs.cards[0]->ClickedButton();
    Frames(61);
    OpenLevelUp();
    for (auto* t : Offered()) EXPECT_LT(std::find(base.begin(), base.end(), t) - base.begin(), 7) << t->name;
}

TEST_F(SpellOfferTest, OwnedSpellCardOpensThePopUpAndChangesNothingYet) {
    SetLevel(base[0], 3);
    OpenLevelUp();
    refs.cards[2]->buttonAbility = base[0];
    refs.cards[2]->ClickedButton();
    EXPECT_EQ(manager->selectedAbilityObj, base[0]);
    EXPECT_EQ(manager->selectedAbilitySO, Rec(base[0]));
    EXPECT_TRUE(refs.upgradePopup->object().activeInHierarchy());
    EXPECT_FALSE(refs.spellButton->AbilityButtonsParent->activeSelf());
    EXPECT_FALSE(refs.ownedAbilities->object().activeSelf());
    EXPECT_FALSE(refs.rerollButton->object().activeSelf());
    // The panel itself stays open and the time scale at 0: the choice is still to be made in the
    // pop-up, and until then the level must not move.
    EXPECT_TRUE(refs.levelUpPanel->activeSelf());
    EXPECT_EQ(Level(base[0]), 3);
    EXPECT_EQ(engine.timeScale(), 0.0f);
}

// A card offering a spell not owned yet shows the spell's own text; one offering an owned
// spell's next level says what that level adds, not the base text again.
TEST_F(SpellOfferTest, AnOwnedSpellsCardSaysWhatItsNextLevelAdds) {
    SpellRecord& meteor = records[2];
    meteor.Description = {"Calls a meteor", "wider at 2", "wider at 3", "wider at 4", "a second meteor at 5"};
    meteor.upgradeDescription = "Bigger craters";
    struct Case { bool owned; int32_t level; size_t entries; const char* text; };
    // The text at index n is for level n + 1, so a spell at level 3 shows entry 3, "wider at 4",
    // and one not owned shows entry 0. The last row cuts the list to one entry; level 2 would need
    // entry 2, so the upgrade text takes its place.
    const Case cases[] = {
        {false, 0, 5, "Calls a meteor"},
        {true, 1, 5, "wider at 2"},
        {true, 3, 5, "wider at 4"},
        {true, 4, 5, "a second meteor at 5"},
        {true, 2, 1, "Bigger craters"},  // no text per level: the upgrade text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        meteor.Description.resize(c.entries);
        if (c.owned) Own({{base[0], 1}, {base[2], c.level}});
        else Own({{base[0], 1}});
        OpenLevelUp();
        refs.cards[1]->buttonAbility = base[2];
        refs.spellButton->AbilityButtonsParent->SetActive(false);
        refs.spellButton->AbilityButtonsParent->SetActive(true);
        EXPECT_EQ(CardLabel(1, "description")->text, c.text);
        EXPECT_EQ(CardLabel(1, "Level")->text, "LEVEL " + std::to_string(c.level));
        // No card is chosen, so no choice sets the game going again; ResumeGame does it by hand.
        refs.levelUpPanel->SetActive(false);
        levels->ResumeGame();
        Frames(61);
        // Needed after a one-entry row: growing the list again with resize would fill it with
        // empty texts.
        meteor.Description = {"Calls a meteor", "wider at 2", "wider at 3", "wider at 4", "a second meteor at 5"};
    }
}

}  // namespace hexfall::test
