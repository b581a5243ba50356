#pragma once
// Everything kept between runs: gold, best time, upgrade levels and prices. Carried across
// scene loads; a newer save manager replaces the carried one and reads the file again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "platform/core/Engine.h"
#include "platform/io/Nrbf.h"
#include "platform/render/Animator.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class SaveManager : public platform::Behaviour {
public:
    static SaveManager* instance() { return current; }

    float playerCooldown = 0;   // authored; not stored
    int32_t totalGold = 0;
    float bestScore = 0;
    float saveVersion = 1.0f;
    platform::SceneObject* errorPanel = nullptr;
    platform::TextLabel* errorText = nullptr;
    platform::Animator* errorOpenAnim = nullptr;
    platform::Animator* errorCloseAnim = nullptr;
    int32_t damageUpgradeCost = 0, damageUpgradeLevel = 0;
    int32_t cooldownUpgradeCost = 0, cooldownUpgradeLevel = 0;
    int32_t healthUpgradeCost = 0, healthUpgradeLevel = 0;
    int32_t movingSpeedUpgradeCost = 0, movingSpeedUpgradeLevel = 0;
    int32_t goldIncomeUpgradeCost = 0, goldIncomeUpgradeLevel = 0;
    int32_t expUpgradeCost = 0, expUpgradeLevel = 0;
    int32_t luckUpgradeCost = 0, luckUpgradeLevel = 0;
    int32_t ownRevive = 1;
    int32_t reviveUpgradeCost = 0;

    float PlayerDamage() const { return 0.05f * float(damageUpgradeLevel); }
    float Cooldown() const { return 0.05f * float(cooldownUpgradeLevel); }
    float Health() const { return 0.05f * float(healthUpgradeLevel); }
    float MovingSpeed() const { return 0.05f * float(movingSpeedUpgradeLevel); }
    float GoldIncome() const { return 0.05f * float(goldIncomeUpgradeLevel); }
    float Exp() const { return 0.05f * float(expUpgradeLevel); }
    float Luck() const { return 0.05f * float(luckUpgradeLevel); }

    void Load();
    void Save();
    // False for a run in which everyone starts equal (the daily challenge): every upgrade level
    // and the revives read as 0 until it is set back; Save still writes the levels bought.
    // Gold income is not held back: the run pays like any other.
    void ApplyShopLevels(bool apply);
    bool shopLevelsApplied() const { return !heldLevels_; }
    platform::Routine ErrorPanel(int errorTimer);
    // The same panel with another message, for a save file that cannot be read or written;
    // real seconds, so it also closes in a menu reached with time stopped.
    platform::Routine StorageErrorPanel(std::string message, float seconds);
    // False when the save file was there but could not be read at load: it is left as it
    // is, and Save refuses to write over it until a later load reads it.
    bool canSave() const { return !saveBlocked_; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

    static inline SaveManager* current = nullptr;

private:
    bool CanShowStorageProblem() const;
    void ShowStorageProblem(const std::string& message);
    void OpenErrorPanel();
    float StartClosingErrorPanel();  // the close clip's length
    struct ShopLevels {
        int32_t damage = 0, cooldown = 0, health = 0, movingSpeed = 0, exp = 0, luck = 0, ownRevive = 0;
    };
    ShopLevels TakeShopLevels();  // the fields' levels, which then read 0
    bool saveBlocked_ = false;
    std::optional<ShopLevels> heldLevels_;  // the levels bought, while a run does without them
    std::vector<platform::NrbfMember> newerMembers_;  // kept from the file, written back as they were
};

}  // namespace hexfall
