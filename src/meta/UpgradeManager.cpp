/*
 * Sells upgrades for gold and keeps the shop's cards in step with the save data. A button press
 * runs its upgrade method, which has Purchase take the gold, then raises the level or sets the
 * revive flag, and saves. Labels and maxed cards are refreshed afterwards whether or not anything
 * was bought. The numbers shown are read from the SaveManager, whose pointer is cached on first
 * use.
 */
#include "meta/UpgradeManager.h"
#include "meta/SaveManager.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"

namespace hexfall {

namespace {
void SetText(platform::TextLabel* label, const std::string& text) {
    if (label) label->text = text;
}
std::string Price(int32_t cost) { return std::to_string(cost) + "G"; }
// The listener keeps a plain pointer to the shop, so the shop has to live as long as the button
// can be pressed.
void Bind(platform::Button* b, UpgradeManager* shop, void (UpgradeManager::*op)()) {
    if (b) b->AddListener([shop, op] { (shop->*op)(); });
}
// A maxed upgrade looks the same on every card: no price, no button, a MAX badge in their place.
// The price label keeps its text, only its row is hidden.
void ShowMaxed(platform::Button* b, platform::TextLabel* price) {
    if (!b) return;
    b->interactable = false;
    b->object().SetActive(false);
    if (price) price->object().SetActive(false);
    // The badge is found through the button's parent, so it has to sit on the same card; a card
    // without one just shows none.
    if (auto* card = b->object().parent())
        if (auto* badge = card->FindChild(UpgradeManager::kMaxBadgeName)) badge->SetActive(true);
}
void SetSprite(platform::Button* b, const std::string& sprite) {
    if (!b) return;
    // A button without an Image component keeps its look.
    if (auto* img = b->object().GetComponent<platform::Image>()) img->sprite = sprite;
}
}  // namespace

// Fetches the instance on demand, so callers need not wait for OnFirstFrame. A SaveManager has to
// exist by the time this is called.
SaveManager& UpgradeManager::Save() {
    if (!saveManager) saveManager = SaveManager::instance();
    return *saveManager;
}

void UpgradeManager::OnActivate() {
    // Once only: reopening the shop must not make one tap buy twice.
    if (bound_) return;
    bound_ = true;
    Bind(damageUpgradeButton, this, &UpgradeManager::DamageUpgrade);
    Bind(cooldownUpgradeButton, this, &UpgradeManager::CooldownUpgrade);
    Bind(healthUpgradeButton, this, &UpgradeManager::HealthUpgrade);
    Bind(movingSpeedUpgardeButton, this, &UpgradeManager::MovingSpeedUpgrade);
    Bind(goldIncomeUpgradeButton, this, &UpgradeManager::GoldIncomeUpgrade);
    Bind(reviveUpgradeButton, this, &UpgradeManager::ReviveUpgrade);
    Bind(expUpgradeButton, this, &UpgradeManager::ExpUpgrade);
    Bind(luckUpgradeButton, this, &UpgradeManager::LuckUpgrade);
}

void UpgradeManager::OnFirstFrame() {
    // Assigned even when already set, so an earlier pointer gives way to the current instance
    // before the first refresh reads from it.
    saveManager = SaveManager::instance();
    TextAdjustments();
    InteractableAdjustment();
}

// Takes the gold and nothing more: on true the caller still has to grant the upgrade and save.
// With 250 gold a price of 100 leaves 150; with 99 gold the same price opens the error panel and
// returns false, the gold untouched.
bool UpgradeManager::Purchase(int cost) {
    SaveManager& save = Save();
    // A price below 1 never comes from the game; it must not hand out gold.
    if (cost < 1 || save.totalGold < cost) {
        save.StartRoutine(save.ErrorPanel(kErrorSeconds));
        if (playSound) playSound("ui_error");
        return false;
    }
    save.totalGold = platform::SaturatingSub(save.totalGold, cost);
    SetText(goldText, std::to_string(save.totalGold));
    // The level and price are still the old ones here, so callers refresh the labels again after
    // changing them.
    TextAdjustments();
    platform::Log::Warning("Purchase successed");
    if (playSound) playSound("ui_buy");
    return true;
}

// Both references point at the save manager's own fields, so what changes here is what Save
// writes. Levels 0 to 4 can be bought; at 5 the level test fails before Purchase runs.
void UpgradeManager::LevelledUpgrade(int32_t& level, int32_t& cost) {
    // Maxed: nothing is charged and no error panel comes up.
    if (level <= kMaxLevel - 1 && Purchase(cost)) {
        // The price doubles only after it has been paid. With a start of 100, level 2 costs 400;
        // buying it leaves level 3 at 800, which agrees with the price BringIntoRange would
        // rebuild.
        level += 1;
        cost = platform::SaturatingMul(cost, 2);  // sticks at the largest price rather than wrapping
        // Comes after gold, level and price have all changed, so no record is written with the
        // gold gone but the level not raised.
        Save().Save();
    }
    TextAdjustments();
    // Needs the new level: the purchase that reaches 5 then hides its own button at once.
    InteractableAdjustment();
}

void UpgradeManager::DamageUpgrade() { LevelledUpgrade(Save().damageUpgradeLevel, Save().damageUpgradeCost); }
void UpgradeManager::CooldownUpgrade() { LevelledUpgrade(Save().cooldownUpgradeLevel, Save().cooldownUpgradeCost); }
void UpgradeManager::HealthUpgrade() { LevelledUpgrade(Save().healthUpgradeLevel, Save().healthUpgradeCost); }
void UpgradeManager::MovingSpeedUpgrade() {
    LevelledUpgrade(Save().movingSpeedUpgradeLevel, Save().movingSpeedUpgradeCost);
}
void UpgradeManager::GoldIncomeUpgrade() {
    LevelledUpgrade(Save().goldIncomeUpgradeLevel, Save().goldIncomeUpgradeCost);
}
void UpgradeManager::ExpUpgrade() { LevelledUpgrade(Save().expUpgradeLevel, Save().expUpgradeCost); }
void UpgradeManager::LuckUpgrade() { LevelledUpgrade(Save().luckUpgradeLevel, Save().luckUpgradeCost); }

void UpgradeManager::ReviveUpgrade() {
    SaveManager& save = Save();
    // One-time: the price stays as it is.
    if (save.ownRevive == 1 && Purchase(save.reviveUpgradeCost)) {
        // 1 means not yet bought and 2 bought, the two values the range check on load allows. The
        // test above therefore turns away a second purchase before any gold is taken.
        save.ownRevive = 2;
        save.Save();
    }
    TextAdjustments();
    InteractableAdjustment();
}

// Rewrites the whole set of labels, since one sale changes the gold as well as a card's level and
// price.
void UpgradeManager::TextAdjustments() {
    SaveManager& s = Save();
    SetText(goldText, std::to_string(s.totalGold));
    SetText(damageUpgradeCostText, Price(s.damageUpgradeCost));
    SetText(cooldownUpgradeCostText, Price(s.cooldownUpgradeCost));
    SetText(healthUpgradeCostText, Price(s.healthUpgradeCost));
    SetText(movingSpeedUpgradeCostText, Price(s.movingSpeedUpgradeCost));
    SetText(goldIncomeUpgradeCostText, Price(s.goldIncomeUpgradeCost));
    SetText(reviveUpgradeCostText, Price(s.reviveUpgradeCost));
    SetText(expUpgradeCostText, Price(s.expUpgradeCost));
    SetText(luckUpgradeCostText, Price(s.luckUpgradeCost));
    SetText(damageUpgradeLevelText, std::to_string(s.damageUpgradeLevel));
    SetText(cooldownUpgradeLevelText, std::to_string(s.cooldownUpgradeLevel));
    SetText(healthUpgradeLevelText, std::to_string(s.healthUpgradeLevel));
    SetText(movingSpeedUpgradeLevelText, std::to_string(s.movingSpeedUpgradeLevel));
    SetText(goldIncomeUpgradeLevelText, std::to_string(s.goldIncomeUpgradeLevel));
    SetText(expUpgradeLevelText, std::to_string(s.expUpgradeLevel));
    SetText(luckUpgradeLevelText, std::to_string(s.luckUpgradeLevel));
    // Revive has no level counter, so its flag is shown as one: 1 reads "0", otherwise "Max".
    SetText(reviveUpgradeLevelText, s.ownRevive == 1 ? "0" : "Max");
}

// Only ever switches buttons off: levels never fall.
void UpgradeManager::InteractableAdjustment() {
    SaveManager& s = Save();
    // Above 4 is the exact opposite of the test in LevelledUpgrade, so a card is hidden just when
    // it can no longer be bought. The two must change together. Repeated calls set the same states
    // again.
    if (s.damageUpgradeLevel > kMaxLevel - 1) ShowMaxed(damageUpgradeButton, damageUpgradeCostText);
    if (s.cooldownUpgradeLevel > kMaxLevel - 1) ShowMaxed(cooldownUpgradeButton, cooldownUpgradeCostText);
    if (s.healthUpgradeLevel > kMaxLevel - 1) ShowMaxed(healthUpgradeButton, healthUpgradeCostText);
    if (s.movingSpeedUpgradeLevel > kMaxLevel - 1) ShowMaxed(movingSpeedUpgardeButton, movingSpeedUpgradeCostText);
    if (s.goldIncomeUpgradeLevel > kMaxLevel - 1) ShowMaxed(goldIncomeUpgradeButton, goldIncomeUpgradeCostText);
    if (s.expUpgradeLevel > kMaxLevel - 1) ShowMaxed(expUpgradeButton, expUpgradeCostText);
    if (s.luckUpgradeLevel > kMaxLevel - 1) ShowMaxed(luckUpgradeButton, luckUpgradeCostText);
    if (s.ownRevive == 2) ShowMaxed(reviveUpgradeButton, reviveUpgradeCostText);
}

// Sets the menu and sprite of both tabs, so the result does not depend on which tab was open
// before.
void UpgradeManager::CharacterUpgradeShow() {
    if (characterUpgradeMenu) characterUpgradeMenu->SetActive(true);
    SetSprite(characterUpgradeButton, _characterUpgradeOnSprite);
    if (utilitiesUpgradeMenu) utilitiesUpgradeMenu->SetActive(false);
    SetSprite(utilitiesUpgradeButton, utilitiesUpgradeOffSprite);
}

// Mirrors CharacterUpgradeShow; a change to how tabs are displayed has to go into both.
void UpgradeManager::UtilitiesUpgradeShow() {
    if (characterUpgradeMenu) characterUpgradeMenu->SetActive(false);
    SetSprite(characterUpgradeButton, characterUpgradeOffSprite);
    if (utilitiesUpgradeMenu) utilitiesUpgradeMenu->SetActive(true);
    SetSprite(utilitiesUpgradeButton, _utilitiesUpgradeOnSprite);
}

}  // namespace hexfall
