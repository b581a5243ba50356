/*
 * Buys upgrades in the shop and compares what the save holds with what the labels and buttons
 * show. ShopRig brings up the menu, puts gold in the save, opens the shop and runs one frame;
 * tests that need special levels or prices in place beforehand start from MenuRig and open the
 * shop themselves. A purchase runs from a button click, or a direct call past the button, through
 * UpgradeManager into the gold, levels and prices in SaveManager, and back out to the labels.
 * Counts of log lines tell how many purchases went through and were saved.
 */
#include <gtest/gtest.h>
#include "meta/MenuRig.h"
#include "support/GameSceneRig.h"
#include "meta/SaveDefaults.h"
#include "meta/SaveStore.h"
#include "platform/ui/Image.h"

namespace hexfall::test {
namespace {

using platform::Log;

// The shop opened from the menu, with the given gold.
struct ShopRig : MenuRig {
    // MenuRig is built first, so the menu and the save already exist when the body runs. The gold
    // goes in before the shop opens, so the first labels already show it.
    explicit ShopRig(int gold, bool fromStoppedRun = false) : MenuRig(fromStoppedRun) {
        save().totalGold = gold;
        menu().ShowUpgradeMenu();
        engine.Step(kFrame);  // the shop's first frame fills the labels
    }
};

TEST(UpgradeShop, PricesDoubleOverFiveLevelsThenTheButtonStops) {
    // The sum is 3150: the five prices come to 3100, and the odd 50 shows that the last purchase
    // takes its price and not whatever is left.
    ShopRig rig(100 + 200 + 400 + 800 + 1600 + 50);
    auto& shop = rig.shop();
    // Stops the test here if the starting price changes, because the gold steps and label texts
    // below are all worked out from 100.
    ASSERT_EQ(rig.save().damageUpgradeCost, 100) << "the starting price this test is written for";
    EXPECT_EQ(shop.damageUpgradeCostText->text, "100G");
    // 3150 - 100 = 3050, then - 200 = 2850, - 400 = 2450, - 800 = 1650 and - 1600 = 50.
    const int expectedGoldAfter[] = {3050, 2850, 2450, 1650, 50};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(shop.damageUpgradeButton->Click());
        EXPECT_EQ(rig.save().totalGold, expectedGoldAfter[i]) << "purchase " << i + 1;
        EXPECT_EQ(rig.save().damageUpgradeLevel, i + 1);
        EXPECT_EQ(shop.goldText->text, std::to_string(expectedGoldAfter[i]));
    }
    EXPECT_EQ(shop.damageUpgradeLevelText->text, "5");
    // The fifth purchase still doubles the price, from 1600 to 3200, although no sixth level can
    // be bought.
    EXPECT_EQ(shop.damageUpgradeCostText->text, "3200G");
    EXPECT_FALSE(shop.damageUpgradeButton->interactable);
    EXPECT_EQ(Log::Count("Data Saved"), 5u) << "every purchase is saved at once";
    EXPECT_EQ(Log::Count("Purchase successed"), 5u);

    // Maxed: a call that gets past the button charges nothing and shows no error.
    shop.DamageUpgrade();
    EXPECT_EQ(rig.save().totalGold, 50);
    EXPECT_EQ(rig.save().damageUpgradeLevel, 5);
    // The remaining 50 gold is far short of 3200, so a hidden panel means the level cap is tested
    // before the price. In the other order this call would report a shortfall.
    EXPECT_FALSE(rig.save().errorPanel->activeSelf());
    EXPECT_EQ(Log::Count("Data Saved"), 5u);
}

TEST(UpgradeShop, EachLevelledUpgradeMovesOnlyItsOwnFields) {
    // Holds pointers to members instead of pointers to objects, so one table can be applied to the
    // new shop and save that every pass of the loop creates.
    struct Case {
        const char* name;
        platform::Button* UpgradeManager::*button;
        int32_t SaveManager::*level;
        int32_t SaveManager::*cost;
        platform::TextLabel* UpgradeManager::*levelText;
        platform::TextLabel* UpgradeManager::*costText;
    };
    // Revive has no row because it follows other rules: its count starts at 1, it is bought once
    // and its price does not double.
    const Case cases[] = {
        {"damage", &UpgradeManager::damageUpgradeButton, &SaveManager::damageUpgradeLevel, &SaveManager::damageUpgradeCost,
         &UpgradeManager::damageUpgradeLevelText, &UpgradeManager::damageUpgradeCostText},
        {"cooldown", &UpgradeManager::cooldownUpgradeButton, &SaveManager::cooldownUpgradeLevel,
         &SaveManager::cooldownUpgradeCost, &UpgradeManager::cooldownUpgradeLevelText, &UpgradeManager::cooldownUpgradeCostText},
        {"health", &UpgradeManager::healthUpgradeButton, &SaveManager::healthUpgradeLevel, &SaveManager::healthUpgradeCost,
         &UpgradeManager::healthUpgradeLevelText, &UpgradeManager::healthUpgradeCostText},
        {"moving speed", &UpgradeManager::movingSpeedUpgardeButton, &SaveManager::movingSpeedUpgradeLevel,
         &SaveManager::movingSpeedUpgradeCost, &UpgradeManager::movingSpeedUpgradeLevelText,
         &UpgradeManager::movingSpeedUpgradeCostText},
        {"gold income", &UpgradeManager::goldIncomeUpgradeButton, &SaveManager::goldIncomeUpgradeLevel,
         &SaveManager::goldIncomeUpgradeCost, &UpgradeManager::goldIncomeUpgradeLevelText,
         &UpgradeManager::goldIncomeUpgradeCostText},
        {"experience", &UpgradeManager::expUpgradeButton, &SaveManager::expUpgradeLevel, &SaveManager::expUpgradeCost,
         &UpgradeManager::expUpgradeLevelText, &UpgradeManager::expUpgradeCostText},
        {"luck", &UpgradeManager::luckUpgradeButton, &SaveManager::luckUpgradeLevel, &SaveManager::luckUpgradeCost,
         &UpgradeManager::luckUpgradeLevelText, &UpgradeManager::luckUpgradeCostText},
    };
    for (const auto& c : cases) {
        // A new rig for each row puts the levels back to 0, which the sum over all rows below
        // relies on.
        ShopRig rig(100000);
        auto& shop = rig.shop();
        auto& save = rig.save();
        // Read before the click, since the purchase overwrites this field with the doubled price.
        int32_t price = save.*c.cost;
        // An inactive button belongs to the tab that is closed when the shop opens, so that tab is
        // shown before the tap.
        if (!(shop.*c.button)->isActiveAndEnabled()) shop.UtilitiesUpgradeShow();
        ASSERT_TRUE((shop.*c.button)->Click()) << c.name;
        EXPECT_EQ(save.totalGold, 100000 - price) << c.name;
        EXPECT_EQ(save.*c.level, 1) << c.name;
        EXPECT_EQ(save.*c.cost, price * 2) << c.name;
        EXPECT_EQ((shop.*c.levelText)->text, "1") << c.name;
        EXPECT_EQ((shop.*c.costText)->text, std::to_string(price * 2) + "G") << c.name;
        // Adds up the levels of all seven rows. A button wired to two upgrades would give 2; the
        // check of the row's own level above rules out a single raise that landed on the wrong
        // upgrade.
        int levelsRaised = 0;
        for (const auto& other : cases) levelsRaised += save.*other.level;
        EXPECT_EQ(levelsRaised, 1) << c.name << ": one tap raised another upgrade too";
        // Revive is missing from the sum, so its untouched starting count of 1 is checked
        // separately.
        EXPECT_EQ(save.ownRevive, 1) << c.name;
    }
}

TEST(UpgradeShop, GoldExactlyThePriceBuysAndLeavesNothing) {
    ShopRig rig(0);
    // Taking the price from the save keeps the test on the exact boundary whatever the default is.
    // A comparison that asked for more gold than the price would refuse this purchase and open the
    // error panel.
    rig.save().totalGold = rig.save().healthUpgradeCost;
    rig.shop().healthUpgradeButton->Click();
    EXPECT_EQ(rig.save().totalGold, 0);
    EXPECT_EQ(rig.save().healthUpgradeLevel, 1);
    EXPECT_EQ(rig.shop().goldText->text, "0");
    EXPECT_FALSE(rig.save().errorPanel->activeSelf());
}

// The menu is reached from a run with time stopped; the error panel waits in scaled time, so it
// only closes because the menu starts the clock again.
TEST(UpgradeShop, ShortfallShowsTheErrorPanelOnceForTwoTapsAndItCloses) {
    ShopRig rig(150, /*fromStoppedRun=*/true);
    ASSERT_EQ(rig.engine.timeScale(), 1.0f) << "the menu restarts time";
    auto& save = rig.save();
    // Fixes the price at 200, so that 150 gold is too little whatever the default price is.
    save.cooldownUpgradeCost = 200;
    auto* panel = save.errorPanel;
    rig.shop().cooldownUpgradeButton->Click();
    EXPECT_TRUE(panel->activeSelf());
    rig.Run(0.5f);
    rig.shop().cooldownUpgradeButton->Click();  // while it is up: nothing new
    EXPECT_EQ(save.totalGold, 150);
    EXPECT_EQ(save.cooldownUpgradeLevel, 0);
    EXPECT_EQ(save.cooldownUpgradeCost, 200);
    EXPECT_EQ(rig.shop().cooldownUpgradeCostText->text, "200G");
    EXPECT_EQ(Log::Count("Purchase successed"), 0u);
    EXPECT_EQ(Log::Count("Data Saved"), 0u);

    // Open for 2 s plus the closing clip, counted from the first tap only.
    float close = save.errorCloseAnim->GetClipLength("ErrorClose_Anim");
    ASSERT_GT(close, 0.0f);
    // The first tap is 0.5 s old, so this wait ends at 1.9 s plus the clip, 0.1 s before the panel
    // should close. The next wait ends 0.1 s after that moment. Had the second tap restarted the
    // delay, the panel would stay until 2.5 s plus the clip and the last check would fail.
    rig.Run(2.0f - 0.5f + close - 0.1f);
    EXPECT_TRUE(panel->activeSelf());
    rig.Run(0.2f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST(UpgradeShop, ReviveIsBoughtOnceShowsMaxAndKeepsItsPrice) {
    ShopRig rig(5000);
    auto& shop = rig.shop();
    auto& save = rig.save();
    int32_t price = save.reviveUpgradeCost;
    // The label does not show the stored count: ownRevive is 1 at the start and reads as "0", and
    // 2 reads as "Max".
    EXPECT_EQ(shop.reviveUpgradeLevelText->text, "0");
    shop.UtilitiesUpgradeShow();
    ASSERT_TRUE(shop.reviveUpgradeButton->Click());
    EXPECT_EQ(save.ownRevive, 2);
    EXPECT_EQ(save.totalGold, 5000 - price);
    // Unlike the levelled upgrades, the price stays as it was instead of doubling.
    EXPECT_EQ(save.reviveUpgradeCost, price);
    EXPECT_EQ(shop.reviveUpgradeLevelText->text, "Max");
    EXPECT_EQ(shop.reviveUpgradeCostText->text, std::to_string(price) + "G");
    EXPECT_FALSE(shop.reviveUpgradeButton->interactable);
    EXPECT_EQ(Log::Count("Data Saved"), 1u);
    // The direct call goes round the disabled button, so ReviveUpgrade itself has to refuse a
    // second purchase.
    shop.ReviveUpgrade();
    EXPECT_EQ(save.totalGold, 5000 - price);
}

TEST(UpgradeShop, ReopeningTheShopDoesNotBindTwice) {
    // There is plenty of gold, so a second listener on the button could pay too and would show up
    // as level 2 after one tap.
    ShopRig rig(100000);
    rig.menu().HideUpgradeMenu();
    rig.engine.Step(kFrame);
    rig.menu().ShowUpgradeMenu();
    rig.engine.Step(kFrame);
    rig.shop().damageUpgradeButton->Click();
    EXPECT_EQ(rig.save().damageUpgradeLevel, 1);
    EXPECT_EQ(rig.shop().damageUpgradeButton->listenerCount(), 1u);
}

TEST(UpgradeShop, MaxedLevelsFromTheSaveDisableTheirButtonsOnOpening) {
    // Uses MenuRig directly because the levels must be in the save before the shop opens; ShopRig
    // would already have opened it.
    MenuRig rig;
    rig.save().luckUpgradeLevel = 5;
    rig.save().ownRevive = 2;
    rig.menu().ShowUpgradeMenu();
    rig.engine.Step(kFrame);
    EXPECT_FALSE(rig.shop().luckUpgradeButton->interactable);
    EXPECT_FALSE(rig.shop().reviveUpgradeButton->interactable);
    // The control case: an upgrade below its cap keeps a working button.
    EXPECT_TRUE(rig.shop().damageUpgradeButton->interactable);
    EXPECT_EQ(rig.shop().reviveUpgradeLevelText->text, "Max");
}

// Every maxed upgrade shows the same way: a MAX badge, no price, no button; the others keep
// theirs. The last damage level is bought with real taps, so the badge replaces the button the
// player just pressed and a tap on that spot buys nothing more.
TEST(UpgradeShop, MaxedUpgradesShowMaxWithoutPriceOrButton) {
    MenuRig rig;
    // One below the cap of 5, so the first tap below makes the last possible purchase while the
    // shop is open.
    rig.save().damageUpgradeLevel = 4;
    rig.save().healthUpgradeLevel = 5;
    rig.save().movingSpeedUpgradeLevel = 5;
    rig.save().goldIncomeUpgradeLevel = 5;
    rig.save().expUpgradeLevel = 5;
    rig.save().luckUpgradeLevel = 5;
    rig.save().ownRevive = 2;
    rig.save().totalGold = 100000;
    rig.menu().ShowUpgradeMenu();
    rig.engine.Step(kFrame);
    auto& shop = rig.shop();

    PlayerInput input(rig.engine);
    auto* buy = &shop.damageUpgradeButton->object();
    // Worked out while the button is still showing, and kept so that the second tap lands on the
    // same place after the button has gone.
    platform::Vec2 spot = input.PointOn(buy);
    // Press and release are both sent before the step, so a whole tap fits into one frame and the
    // shop has been updated when the lambda returns.
    auto tap = [&] {
        platform::Input::BeginFrame();
        input.Mouse(SDL_MOUSEBUTTONDOWN, spot);
        input.Mouse(SDL_MOUSEBUTTONUP, spot);
        rig.engine.Step(kFrame);
    };
    tap();
    // Proves that the spot really hits the button. Without this, the second tap could buy nothing
    // simply because it missed.
    ASSERT_EQ(rig.save().damageUpgradeLevel, 5);
    int32_t gold = rig.save().totalGold;
    tap();
    EXPECT_EQ(rig.save().totalGold, gold) << "the maxed card has no button left to tap";

    // Cooldown is the one card not raised to its cap, so it checks the opposite state in the same
    // loop.
    const struct {
        const char* name;
        platform::Button* button;
        platform::TextLabel* price;
        bool maxed;
    } cards[] = {
        {"damage", shop.damageUpgradeButton, shop.damageUpgradeCostText, true},
        {"cooldown", shop.cooldownUpgradeButton, shop.cooldownUpgradeCostText, false},
        {"health", shop.healthUpgradeButton, shop.healthUpgradeCostText, true},
        {"moving speed", shop.movingSpeedUpgardeButton, shop.movingSpeedUpgradeCostText, true},
        {"gold income", shop.goldIncomeUpgradeButton, shop.goldIncomeUpgradeCostText, true},
        {"revive", shop.reviveUpgradeButton, shop.reviveUpgradeCostText, true},
        {"experience", shop.expUpgradeButton, shop.expUpgradeCostText, true},
        {"luck", shop.luckUpgradeButton, shop.luckUpgradeCostText, true},
    };
    for (const auto& c : cards) {
        auto* card = c.button->object().parent();
        auto* badge = card->FindChild(UpgradeManager::kMaxBadgeName);
        // The badge must exist on the cooldown card too: it is part of every card and is switched
        // on or off, with its text already set.
        ASSERT_NE(badge, nullptr) << c.name;
        EXPECT_EQ(badge->activeSelf(), c.maxed) << c.name;
        EXPECT_EQ(badge->GetComponent<platform::TextLabel>()->text, "MAX") << c.name;
        EXPECT_EQ(c.button->object().activeSelf(), !c.maxed) << c.name;
        EXPECT_EQ(c.price->object().activeSelf(), !c.maxed) << c.name;
        // The effect text has to remain on a maxed card, where the price and the button are
        // hidden.
        auto* effect = card->FindChild("Effect");
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_FALSE(effect->GetComponent<platform::TextLabel>()->text.empty()) << c.name;
    }
}

// A save the game could not have written (edited by hand): the shop shows sane numbers and
// the arithmetic sticks at the edges instead of wrapping.
TEST(UpgradeShop, OutOfRangeSavesShowNoNegativesAndPricesSaturate) {
    // The callback writes the save file before the menu loads it, so the bad values come in
    // through the normal loading path.
    MenuRig rig(false, [](MenuRig&) {
        SetSaveFolder("");
        // Starting from the defaults leaves every field not named below valid.
        PlayerData_Storage d = MakeDefaultPlayerData(LoadShopPrices());
        d.totalGold = -2147483000;
        d.damageUpgradeCost = -2147478648;
        d.healthUpgradeLevel = -3;
        d.reviveUpgradeCost = -1;
        d.cooldownUpgradeCost = 1500000000;
        // A failed ASSERT returns from this lambda and not from the test, so the lines after the
        // rig would still run.
        ASSERT_TRUE(StoreSave(d));
    });
    // Negative gold has already become 0 after loading, before the shop is opened.
    EXPECT_EQ(rig.save().totalGold, 0);
    rig.menu().ShowUpgradeMenu();
    rig.engine.Step(kFrame);
    auto& shop = rig.shop();
    for (auto* label : {shop.goldText, shop.damageUpgradeCostText, shop.healthUpgradeLevelText,
                        shop.reviveUpgradeCostText, shop.cooldownUpgradeCostText})
        EXPECT_EQ(label->text.find('-'), std::string::npos) << label->text;
    // A negative price falls back to the shop's own starting price and not to 0, which would make
    // the upgrade free.
    EXPECT_EQ(shop.damageUpgradeCostText->text, std::to_string(LoadShopPrices().damageUpgradeCost) + "G");

    // Enough gold to pay 1500000000, leaving 647483647.
    rig.save().totalGold = INT32_MAX;
    ASSERT_TRUE(shop.cooldownUpgradeButton->Click());
    EXPECT_EQ(rig.save().totalGold, INT32_MAX - 1500000000);
    // Doubled, the price would be 3000000000, above the 32-bit limit of 2147483647; wrapping would
    // turn it into -1294967296.
    EXPECT_EQ(rig.save().cooldownUpgradeCost, INT32_MAX) << "doubling sticks at the largest price";
    EXPECT_EQ(shop.cooldownUpgradeCostText->text, "2147483647G");
}

TEST(UpgradeShop, TabsSwapPanelsAndSprites) {
    ShopRig rig(0);
    auto& shop = rig.shop();
    // The tab's picture is the Image on the same object as its Button.
    auto sprite = [](platform::Button* b) { return b->object().GetComponent<platform::Image>()->sprite; };
    EXPECT_TRUE(shop.characterUpgradeMenu->activeSelf());
    EXPECT_FALSE(shop.utilitiesUpgradeMenu->activeSelf());
    // No frame is stepped between the click and the checks, so the click itself has to swap the
    // panels and sprites.
    shop.utilitiesUpgradeButton->Click();
    EXPECT_FALSE(shop.characterUpgradeMenu->activeSelf());
    EXPECT_TRUE(shop.utilitiesUpgradeMenu->activeSelf());
    EXPECT_EQ(sprite(shop.utilitiesUpgradeButton), shop._utilitiesUpgradeOnSprite);
    EXPECT_EQ(sprite(shop.characterUpgradeButton), shop.characterUpgradeOffSprite);
    shop.characterUpgradeButton->Click();
    EXPECT_TRUE(shop.characterUpgradeMenu->activeSelf());
    EXPECT_FALSE(shop.utilitiesUpgradeMenu->activeSelf());
    EXPECT_EQ(sprite(shop.characterUpgradeButton), shop._characterUpgradeOnSprite);
    EXPECT_EQ(sprite(shop.utilitiesUpgradeButton), shop.utilitiesUpgradeOffSprite);
    // If the on and off sprites were the same picture, the character tab's sprite checks above
    // would pass without any swap.
    EXPECT_NE(shop._characterUpgradeOnSprite, shop.characterUpgradeOffSprite);
}

}  // namespace
}  // namespace hexfall::test
