// Stand-in for the pop-up's paid double upgrade until the level-up panels land.
#include "stubs/SpellUpgradeButton.h"

namespace hexfall {
void SpellUpgradeButton::ClickUpgradeLv2() { ++upgradeLv2Calls; }
}  // namespace hexfall
