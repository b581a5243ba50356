/*
 * Corrects a loaded save record in place and collects a warning for each value it had to change.
 * BringIntoRange works out the wanted value, and Fix compares, reports and stores it, so a value
 * already in range passes silently. Levels are settled before prices, because an unusable price is
 * rebuilt from the level.
 */
#include "meta/SaveRanges.h"
#include <fmt/format.h>
#include "platform/core/Math.h"

namespace hexfall {
namespace {

void Fix(std::vector<std::string>& warnings, const char* name, int32_t& value, int32_t wanted) {
    if (value == wanted) return;
    // Built before the assignment, while value still holds the old number.
    warnings.push_back(fmt::format("save member {}={} is out of range; using {}", name, value, wanted));
    value = wanted;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Start 100 at level 3 gives 800, the same doubling a shop purchase applies. A start of 0 or less
// counts as 1, so the result is at least 1.
int32_t PriceAtLevel(int32_t start, int32_t level) {
    int32_t p = start > 0 ? start : 1;
    for (int32_t i = 0; i < level; ++i) p = platform::SaturatingMul(p, 2);
    return p;
}

}  // namespace

std::vector<std::string> BringIntoRange(PlayerData_Storage& d, const SaveDefaults& start) {
    std::vector<std::string> w;
    Fix(w, "totalGold", d.totalGold, d.totalGold < 0 ? 0 : d.totalGold);
    Fix(w, "ownRevive", d.ownRevive, Clamp(d.ownRevive, 1, 2));
    Fix(w, "reviveUpgradeCost", d.reviveUpgradeCost,
        d.reviveUpgradeCost > 0 ? d.reviveUpgradeCost : PriceAtLevel(start.reviveUpgradeCost, 0));
    // l and c are references into d, so fixing a row changes the record itself.
    struct Levelled { const char* level; const char* cost; int32_t& l; int32_t& c; int32_t start; };
    Levelled all[] = {
        {"damageUpgradeLevel", "damageUpgradeCost", d.damageUpgradeLevel, d.damageUpgradeCost, start.damageUpgradeCost},
        {"cooldownUpgradeLevel", "cooldownUpgradeCost", d.cooldownUpgradeLevel, d.cooldownUpgradeCost,
         start.cooldownUpgradeCost},
        {"healthUpgradeLevel", "healthUpgradeCost", d.healthUpgradeLevel, d.healthUpgradeCost, start.healthUpgradeCost},
        {"movingSpeedUpgradeLevel", "movingSpeedUpgradeCost", d.movingSpeedUpgradeLevel, d.movingSpeedUpgradeCost,
         start.movingSpeedUpgradeCost},
        {"goldIncomeUpgradeLevel", "goldIncomeUpgradeCost", d.goldIncomeUpgradeLevel, d.goldIncomeUpgradeCost,
         start.goldIncomeUpgradeCost},
        {"expUpgradeLevel", "expUpgradeCost", d.expUpgradeLevel, d.expUpgradeCost, start.expUpgradeCost},
        {"luckUpgradeLevel", "luckUpgradeCost", d.luckUpgradeLevel, d.luckUpgradeCost, start.luckUpgradeCost},
    };
    for (auto& u : all) {
        // The clamp has to come first: a stored level of 9 becomes 5, and a price of 0 with start
        // 100 then becomes 3200 rather than 51200.
        Fix(w, u.level, u.l, Clamp(u.l, 0, kMaxUpgradeLevel));
        Fix(w, u.cost, u.c, u.c > 0 ? u.c : PriceAtLevel(u.start, u.l));
    }
    return w;
}

}  // namespace hexfall
