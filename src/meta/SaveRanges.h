#pragma once
// The values the game itself can produce. A save that holds others (edited by hand, or
// damaged in a way the format cannot tell) is brought back into range on load.
#include <string>
#include <vector>
#include "meta/SaveDefaults.h"
#include "meta/SaveFile.h"

namespace hexfall {

constexpr int32_t kMaxUpgradeLevel = 5;

// Levels to 0..5, ownRevive to 1..2, gold to 0 or more; a price of 0 or less becomes the
// starting price doubled once per level (saturating), the revive price its starting
// price. Returns one warning per changed member, naming the old and the new value.
std::vector<std::string> BringIntoRange(PlayerData_Storage& data, const SaveDefaults& startingPrices);

}  // namespace hexfall
