#pragma once
// What a new player starts with before any save file exists.
#include <cstdint>
#include "meta/SaveFile.h"

namespace hexfall {

// Starting prices of the eight upgrades; to be authored in content/ later.
struct SaveDefaults {
    int32_t damageUpgradeCost = 100;
    int32_t cooldownUpgradeCost = 150;
    int32_t healthUpgradeCost = 100;
    int32_t movingSpeedUpgradeCost = 120;
    int32_t goldIncomeUpgradeCost = 200;
    int32_t expUpgradeCost = 150;
    int32_t luckUpgradeCost = 250;
    int32_t reviveUpgradeCost = 1000;
    int32_t ownRevive = 1;
};

// Everything else (gold, levels, best score) starts at 0.
inline PlayerData_Storage MakeDefaultPlayerData(const SaveDefaults& d = SaveDefaults{}) {
    PlayerData_Storage p;
    p.damageUpgradeCost = d.damageUpgradeCost;
    p.cooldownUpgradeCost = d.cooldownUpgradeCost;
    p.healthUpgradeCost = d.healthUpgradeCost;
    p.movingSpeedUpgradeCost = d.movingSpeedUpgradeCost;
    p.goldIncomeUpgradeCost = d.goldIncomeUpgradeCost;
    p.expUpgradeCost = d.expUpgradeCost;
    p.luckUpgradeCost = d.luckUpgradeCost;
    p.reviveUpgradeCost = d.reviveUpgradeCost;
    p.ownRevive = d.ownRevive;
    return p;
}

}  // namespace hexfall
