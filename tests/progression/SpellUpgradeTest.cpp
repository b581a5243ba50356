/*
 * Follows an owned spell from its card through the upgrade pop-up to the new level, then checks
 * the owned-spells panel, the skill tree and the size of buttons and text. A choice in the pop-up
 * raises the level by one or two, closes the panel and starts time again at 0.02. Reaching 5 takes
 * the spell off the manager's lists and out of later offers. Tests that open several rounds run 61
 * frames in between, and those that leave without a choice call DisableUI and ResumeGame
 * themselves.
 */
#include <algorithm>
#include "ProgressionFixture.h"
#include "platform/ui/UIRect.h"
#include "progression/SkillTreeUI.h"

namespace hexfall::test {

using SpellUpgradeTest = ProgressionTest;

namespace {
bool Contains(const std::vector<platform::SceneObject*>& list, platform::SceneObject* t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}
}  // namespace

// Reaches the pop-up through a card, as in play, so that the manager's selected spell is set
// before a test presses a button in the pop-up.
class UpgradeFlow : public ProgressionTest {
protected:
    // Opens the pop-up for an owned spell at `level` through its card.
    void OpenPopUp(platform::SceneObject* t, int32_t level) {
        // A test may open the pop-up for the same spell several times; adding it only once keeps
        // the owned count right.
        if (!Contains(manager->unlockedAbilities, t)) {
            manager->unlockedAbilities.push_back(t);
            manager->abilityCheckList.push_back(t);
        }
        SetLevel(t, level);
        OpenLevelUp();
        refs.cards[0]->buttonAbility = t;
        refs.cards[0]->ClickedButton();
        // In a helper this ends only the helper, and the test goes on after the call.
        ASSERT_TRUE(refs.upgradePopup->object().activeInHierarchy());
    }
    void ExpectClosed() {
        EXPECT_FALSE(refs.levelUpPanel->activeSelf());
        // activeInHierarchy would also be false for an object whose parent is off, so the pop-up's
        // own switch is asked.
        EXPECT_FALSE(refs.upgradePopup->object().activeSelf());
    }
};

// Each button says what it gives; the level shown after the arrow is the one the choice surely
// gives (the free step).
TEST_F(UpgradeFlow, ButtonsAndLabelsFollowTheLevel) {
    // twoLevels holds up to level 3, as 3 + 2 = 5 is the top. At level 4 two more would make 6, so
    // the advertisement and decline buttons go, the upgrade button comes, and there is no
    // advertisement caption to compare.
    struct Case { int32_t level; bool twoLevels; const char* after; const char* free; const char* ad; };
    for (Case c : {Case{1, true, "LEVEL 2", "LV 1 \u2192 2", "LV 1 \u2192 3"},
                   Case{2, true, "LEVEL 3", "LV 2 \u2192 3", "LV 2 \u2192 4"},
                   Case{3, true, "LEVEL 4", "LV 3 \u2192 4", "LV 3 \u2192 5"},
                   Case{4, false, "LEVEL 5", "LV 4 \u2192 5", nullptr}}) {
        SCOPED_TRACE(c.level);
        OpenPopUp(base[0], c.level);
        SpellUpgradeButton* up = refs.upgradePopup;
        EXPECT_EQ(up->beforeSkillLevel->text, "LEVEL " + std::to_string(c.level));
        EXPECT_EQ(up->afterSkillLevel->text, c.after);
        EXPECT_EQ(refs.adUpgradeButton->object().activeSelf(), c.twoLevels);
        EXPECT_EQ(refs.noThanksButton->object().activeSelf(), c.twoLevels);
        EXPECT_EQ(refs.upgradeButton->object().activeSelf(), !c.twoLevels);
        // The one-level step sits on the decline button while the advertisement is offered and on
        // the upgrade button when it is not.
        platform::Button* freeStep = c.twoLevels ? refs.noThanksButton : refs.upgradeButton;
        EXPECT_EQ(up->StepCaption(c.level, c.level + 1), c.free);
        EXPECT_EQ((c.twoLevels ? up->noThanksCaption : up->upgradeCaption)->text, c.free);
        // The text alone could be right on the wrong button, so each caption must also lie under
        // its own.
        EXPECT_TRUE(up->noThanksCaption->object().IsChildOf(&refs.noThanksButton->object()));
        EXPECT_TRUE(up->upgradeCaption->object().IsChildOf(&refs.upgradeButton->object()));
        EXPECT_TRUE(freeStep->object().activeInHierarchy());
        if (c.ad) {
            EXPECT_EQ(up->ADUpgradeCaption->text, c.ad);
            EXPECT_TRUE(up->ADUpgradeCaption->object().IsChildOf(&refs.adUpgradeButton->object()));
        }
        EXPECT_EQ(up->skillName->text, "Fireball");
        EXPECT_EQ(up->skillUpgradeText->text, "Fireball grows");
        EXPECT_EQ(up->afterSkillIcon->sprite, Rec(base[0])->aSprite);
        EXPECT_EQ(up->beforeSkillBorder->sprite, Rec(base[0])->abilityBorder);
        refs.upgradePopup->DisableUI();
        levels->ResumeGame();
        Frames(61);
    }
}

// From level 4 the free step is alone: the pop-up loses the advertisement's row, so the button
// keeps the same room above and below it as the pair has, with no empty row over it.
TEST_F(UpgradeFlow, TheLoneButtonAtLevelFourHasNoEmptyRowAboveIt) {
    struct Room { float aboveButtons, belowButtons, popupHeight; };
    // Opens the pop-up, measures it and leaves it without a choice, so each call starts from a
    // closed panel and spends no level.
    auto roomAt = [&](int32_t level) {
        OpenPopUp(base[0], level);
        auto rectOf = [](platform::SceneObject* o) { return o->GetComponent<platform::UIRect>(); };
        platform::UIRect* popup = rectOf(&refs.upgradePopup->object());
        platform::UIRect* text = rectOf(&refs.upgradePopup->skillUpgradeText->object());
        float top = -1e9f, bottom = 1e9f;
        for (platform::Button* b : {refs.upgradeButton, refs.adUpgradeButton, refs.noThanksButton}) {
            // A hidden button still has a rectangle, which would stretch the measured block over
            // the row that is gone.
            if (!b->object().activeSelf()) continue;
            platform::UIRect* r = rectOf(&b->object());
            top = std::max(top, r->rectMin.y + r->rectSize.y);
            bottom = std::min(bottom, r->rectMin.y);
        }
        // y grows upwards: a text whose lower edge is at 500 over a button whose upper edge is at
        // 460 leaves 40.
        Room room{text->rectMin.y - top, bottom - popup->rectMin.y, popup->rectSize.y};
        refs.upgradePopup->DisableUI();
        levels->ResumeGame();
        Frames(61);
        return room;
    };
    const Room pair = roomAt(2), alone = roomAt(4);
    EXPECT_GT(pair.aboveButtons, 0.0f) << "the text stays clear of the buttons";
    EXPECT_FLOAT_EQ(alone.aboveButtons, pair.aboveButtons);
    EXPECT_FLOAT_EQ(alone.belowButtons, pair.belowButtons);
    EXPECT_LT(alone.popupHeight, pair.popupHeight);
    // Opening it for a lower level again brings the row back.
    EXPECT_FLOAT_EQ(roomAt(1).popupHeight, pair.popupHeight);
}

TEST_F(UpgradeFlow, UpgradeButtonRaisesOneLevelToFiveAndRunsTheUniqueCheck) {
    platform::SceneObject* orbit = base[1];
    platform::SceneObject* meteor = base[2];
    platform::SceneObject* chain = base[9];
    // Two spells stand at 5 already, so it is the later step of chain from 4 to 5 that must unlock
    // a unique.
    Own({{base[0], 1}, {orbit, 5}, {meteor, 5}});
    OpenPopUp(chain, 4);
    refs.upgradeButton->Click();
    EXPECT_EQ(Level(chain), 5);
    // At 5 a spell leaves both lists, so that no later draw can bring it back.
    EXPECT_FALSE(Contains(manager->abilityCheckList, chain));
    EXPECT_FALSE(Contains(manager->baseAbilities, chain));
    ASSERT_EQ(manager->lockedUniquesList.size(), 1u);
    EXPECT_EQ(manager->lockedUniquesList[0], uniques[0]);  // the laser beam
    EXPECT_EQ(anchor->childCount(), 1);
    ExpectClosed();
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.02f);  // the button resumes right after the upgrade
    EXPECT_FALSE(levels->maxLevel);              // three owned: experience keeps counting
    // A spell at 5 is never offered again.
    Frames(61);
    OpenLevelUp();
    for (int i = 0; i < 30; ++i) {
        for (auto* t : Offered()) ASSERT_NE(t, chain);
        refs.spellButton->Reroll();
    }
}

TEST_F(UpgradeFlow, PaidAdvertisementRaisesTwoLevelsAndResumesItself) {
    // From 1 the spell ends at 3 and stays on the lists; from 3 it ends at 5 and leaves them.
    struct Case { int32_t from; bool leavesLists; };
    for (Case c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.from);
        platform::SceneObject* lance = base[3];
        OpenPopUp(lance, c.from);
        // Called directly as the paid reward: without a GameManager a click on the advertisement
        // button only brings up the notice.
        refs.upgradePopup->ClickUpgradeLv2();
        EXPECT_EQ(Level(lance), c.from + 2);
        EXPECT_EQ(Contains(manager->abilityCheckList, lance), !c.leavesLists);
        EXPECT_EQ(Contains(manager->baseAbilities, lance), !c.leavesLists);
        ExpectClosed();
        EXPECT_FLOAT_EQ(engine.timeScale(), 0.02f);
        Frames(61);
    }
}

TEST_F(UpgradeFlow, DeclineEndsTheChoiceWithOneLevel) {
    OpenPopUp(base[0], 2);
    refs.noThanksButton->Click();
    EXPECT_EQ(Level(base[0]), 3);
    EXPECT_TRUE(Contains(manager->abilityCheckList, base[0]));
    ExpectClosed();
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.02f);
}

TEST_F(UpgradeFlow, AdvertisementWithoutGameManagerKeepsThePopUpOpen) {
    OpenPopUp(base[0], 2);
    refs.adUpgradeButton->Click();
    EXPECT_TRUE(refs.noAdNotice->activeInHierarchy());
    EXPECT_TRUE(refs.upgradePopup->object().activeInHierarchy());
    EXPECT_EQ(Level(base[0]), 2);
    EXPECT_EQ(engine.timeScale(), 0.0f);
}

TEST_F(UpgradeFlow, MaxLevelOnlyWhenSevenOwnedAreAllAtFive) {
    std::vector<std::pair<platform::SceneObject*, int32_t>> owned;
    for (int i = 0; i < 6; ++i) owned.push_back({base[size_t(i)], 5});
    owned.push_back({base[6], 4});
    Own(owned);
    // The spell is owned already, so this adds no eighth entry, which would close the panel
    // instead of making an offer.
    OpenPopUp(base[6], 4);
    refs.upgradeButton->Click();
    EXPECT_TRUE(levels->maxLevel);
    Frames(61);
    // Once all seven are at the top, experience is dropped: 5000 leaves the bar at 0 and starts no
    // level-up.
    levels->AddExperience(5000);
    EXPECT_EQ(refs.xpBar->value(), 0.0f);
    EXPECT_FALSE(levels->levelUpping);
}

TEST_F(UpgradeFlow, UpgradingAnAuraRestartsItsPlacedObjectOnce) {
    platform::SceneObject* shield = base[11];
    OpenLevelUp();
    refs.cards[0]->buttonAbility = shield;
    refs.cards[0]->ClickedButton();
    Frames(61);
    ASSERT_EQ(anchor->childCount(), 1);
    auto* placed = anchor->GetChild(0)->GetComponent<CountingSpell>();
    // Read after the placing, so the activation that came with learning the aura is not counted.
    const int before = placed->activations;
    OpenPopUp(shield, 1);
    refs.noThanksButton->Click();
    EXPECT_EQ(placed->activations, before + 1);
    EXPECT_EQ(placed->abilityLevel, 2);
    Frames(61);
    OpenPopUp(base[0], 1);  // a non-aura upgrade leaves the aura alone
    refs.noThanksButton->Click();
    EXPECT_EQ(placed->activations, before + 1);
    EXPECT_EQ(anchor->childCount(), 1);
}

using OwnedSpellsPanelTest = ProgressionTest;

TEST_F(OwnedSpellsPanelTest, SlotsShowOwnedLevelsAndUniquesInUnlockOrder) {
    Own({{base[0], 5}, {base[3], 2}, {base[6], 1}, {base[9], 3}});
    // The order runs against that of uniques, so the slots must follow the list of unlocked ones
    // to pass.
    manager->lockedUniquesList = {uniques[2], uniques[0]};  // dark hand, then laser beam
    OpenLevelUp();
    OwnedSpells* panel = refs.ownedAbilities;
    auto slot = [](platform::SceneObject* o) { return o->GetComponent<OwnedSpellSlot>(); };
    EXPECT_EQ(slot(panel->firstSlot)->levelText->text, "LV5");
    EXPECT_EQ(slot(panel->firstSlot)->skillIcon->sprite, Rec(base[0])->aSprite);
    const char* expected[] = {"LV2", "LV1", "LV3"};
    platform::SceneObject* spells[] = {base[3], base[6], base[9]};
    // The first owned spell has a slot of its own, so entry i of this list shows owned spell i +
    // 1.
    for (int i = 0; i < 3; ++i) {
        OwnedSpellSlot* s = slot(panel->emptyOwnedAbilitiesList[size_t(i)]);
        EXPECT_EQ(s->levelText->text, expected[i]);
        EXPECT_EQ(s->skillIcon->sprite, Rec(spells[i])->aSprite);
        EXPECT_EQ(s->skillBorder->sprite, Rec(spells[i])->abilityBorder);
        EXPECT_TRUE(s->LevelBG->activeInHierarchy());
    }
    // Four spells fill the first slot and entries 0 to 2, so entry 3 is the first empty one.
    OwnedSpellSlot* empty = slot(panel->emptyOwnedAbilitiesList[3]);
    EXPECT_FALSE(empty->LevelBG->activeSelf());
    EXPECT_EQ(empty->skillIcon->sprite, "");
    EXPECT_EQ(slot(panel->emptyOwnedUniqueAbilitiesList[0])->skillIcon->sprite, Rec(uniques[2])->aSprite);
    EXPECT_EQ(slot(panel->emptyOwnedUniqueAbilitiesList[1])->skillIcon->sprite, Rec(uniques[0])->aSprite);
    EXPECT_EQ(slot(panel->emptyOwnedUniqueAbilitiesList[2])->skillIcon->sprite, "");
}

TEST_F(OwnedSpellsPanelTest, OnlyTheFirstSlotChangesWithTheStartingSpellAlone) {
    OpenLevelUp();
    EXPECT_EQ(refs.ownedAbilities->firstSlot->GetComponent<OwnedSpellSlot>()->levelText->text, "LV1");
    for (auto* o : refs.ownedAbilities->emptyOwnedAbilitiesList) {
        EXPECT_FALSE(o->GetComponent<OwnedSpellSlot>()->LevelBG->activeSelf());
        EXPECT_EQ(o->GetComponent<OwnedSpellSlot>()->skillIcon->sprite, "");
    }
}

using SkillTreeTest = ProgressionTest;

TEST_F(SkillTreeTest, OpeningFreezesClosingRunsAtOnceAndShowsTheButton) {
    SkillTreeUI* tree = refs.skillTree;
    tree->skillTreeButton = &skillTreeButton->object();
    skillTreeButton->object().SetActive(false);
    tree->object().SetActive(true);
    EXPECT_EQ(engine.timeScale(), 0.0f);
    EXPECT_TRUE(tree->LightUI->activeInHierarchy());
    EXPECT_FALSE(tree->DarkUI->activeInHierarchy());
    tree->object().FindChild("DarkTab")->GetComponent<platform::Button>()->Click();
    EXPECT_TRUE(tree->DarkUI->activeInHierarchy());
    EXPECT_FALSE(tree->LightUI->activeInHierarchy());
    refs.skillTreeCloseButton->Click();
    // Closing goes straight to 1, without the slow start at 0.02 that follows a spell choice.
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_FALSE(tree->object().activeSelf());
    EXPECT_TRUE(skillTreeButton->object().activeSelf());
}

using LevelUpLayoutTest = ProgressionTest;

// Thumb-sized buttons and readable text everywhere on the level-up screens.
TEST_F(LevelUpLayoutTest, ButtonsAreTallEnoughAndTextLargeEnough) {
    // The counts keep the test from passing on an empty canvas, where the loop would check
    // nothing.
    int buttons = 0, labels = 0;
    for (auto& o : engine.objects()) {
        if (!o->IsChildOf(refs.popupCanvas)) continue;
        if (o->GetComponent<platform::Button>()) {
            ++buttons;
            EXPECT_GE(o->GetComponent<platform::UIRect>()->size.y, 140.0f) << o->name;
        }
        if (auto* l = o->GetComponent<platform::TextLabel>()) {
            ++labels;
            EXPECT_GE(l->fontSize, 40.0f) << o->name;
        }
    }
    EXPECT_GE(buttons, 10);  // 3 cards, reroll, 3 pop-up buttons, notice, 2 tabs, close
    EXPECT_GE(labels, 20);
}

}  // namespace hexfall::test
