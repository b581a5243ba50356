#pragma once
// Stand-in for the stored record of the save file until meta/SaveFile.h lands; same members,
// same order.
#include <cstdint>

namespace hexfall {

struct PlayerData_Storage {
    int32_t totalGold = 0;
    int32_t luckUpgradeCost = 0;
    int32_t luckUpgradeLevel = 0;
    int32_t reviveUpgradeCost = 0;
    int32_t ownRevive = 0;
    int32_t damageUpgradeCost = 0;
    int32_t damageUpgradeLevel = 0;
    int32_t cooldownUpgradeCost = 0;
    int32_t cooldownUpgradeLevel = 0;
    int32_t healthUpgradeCost = 0;
    int32_t healthUpgradeLevel = 0;
    int32_t movingSpeedUpgradeCost = 0;
    int32_t movingSpeedUpgradeLevel = 0;
    int32_t goldIncomeUpgradeCost = 0;
    int32_t goldIncomeUpgradeLevel = 0;
    int32_t expUpgradeCost = 0;
    int32_t expUpgradeLevel = 0;
    float bestScore = 0;
};

}  // namespace hexfall
