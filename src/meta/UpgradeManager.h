#pragma once
// The gold shop of the main menu: eight permanent upgrades on two tabs. All numbers live in the
// save data; a purchase takes the gold, raises the level, doubles the price and saves at once.
#include <cstdint>
#include <functional>
#include <string>
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class SaveManager;

class UpgradeManager : public platform::Behaviour {
public:
    // Plays a named sound effect ("ui_buy", "ui_error"); handed in by the scene.
    std::function<void(const std::string&)> playSound;
    static constexpr int32_t kMaxLevel = 5;
    static constexpr int kErrorSeconds = 2;
    // The card child shown in place of the price and the button once an upgrade is maxed.
    static constexpr const char* kMaxBadgeName = "MaxBadge";

    SaveManager* saveManager = nullptr;
    int32_t cooldownLevel = 0, _damageCost = 0, _cooldownCost = 0, _gold = 0;
    platform::TextLabel* goldText = nullptr;
    platform::Button* damageUpgradeButton = nullptr;
    platform::Button* cooldownUpgradeButton = nullptr;
    platform::Button* healthUpgradeButton = nullptr;
    platform::Button* movingSpeedUpgardeButton = nullptr;
    platform::TextLabel* damageUpgradeCostText = nullptr;
    platform::TextLabel* cooldownUpgradeCostText = nullptr;
    platform::TextLabel* healthUpgradeCostText = nullptr;
    platform::TextLabel* movingSpeedUpgradeCostText = nullptr;
    platform::TextLabel* damageUpgradeLevelText = nullptr;
    platform::TextLabel* cooldownUpgradeLevelText = nullptr;
    platform::TextLabel* healthUpgradeLevelText = nullptr;
    platform::TextLabel* movingSpeedUpgradeLevelText = nullptr;
    platform::Button* goldIncomeUpgradeButton = nullptr;
    platform::Button* reviveUpgradeButton = nullptr;
    platform::Button* expUpgradeButton = nullptr;
    platform::Button* luckUpgradeButton = nullptr;
    platform::TextLabel* goldIncomeUpgradeCostText = nullptr;
    platform::TextLabel* reviveUpgradeCostText = nullptr;
    platform::TextLabel* expUpgradeCostText = nullptr;
    platform::TextLabel* luckUpgradeCostText = nullptr;
    platform::TextLabel* goldIncomeUpgradeLevelText = nullptr;
    platform::TextLabel* reviveUpgradeLevelText = nullptr;
    platform::TextLabel* expUpgradeLevelText = nullptr;
    platform::TextLabel* luckUpgradeLevelText = nullptr;
    platform::Button* characterUpgradeButton = nullptr;
    platform::Button* utilitiesUpgradeButton = nullptr;
    platform::SceneObject* characterUpgradeMenu = nullptr;
    platform::SceneObject* utilitiesUpgradeMenu = nullptr;
    std::string _characterUpgradeOnSprite, characterUpgradeOffSprite;
    std::string _utilitiesUpgradeOnSprite, utilitiesUpgradeOffSprite;

    bool Purchase(int cost);
    void DamageUpgrade();
    void CooldownUpgrade();
    void HealthUpgrade();
    void MovingSpeedUpgrade();
    void GoldIncomeUpgrade();
    void ExpUpgrade();
    void LuckUpgrade();
    void ReviveUpgrade();
    void TextAdjustments();
    void InteractableAdjustment();
    void CharacterUpgradeShow();
    void UtilitiesUpgradeShow();

    void OnActivate() override;
    void OnFirstFrame() override;

private:
    SaveManager& Save();
    void LevelledUpgrade(int32_t& level, int32_t& cost);
    bool bound_ = false;
};

}  // namespace hexfall
