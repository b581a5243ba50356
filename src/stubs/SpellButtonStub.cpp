// Stand-in for the offer panel's paid re-roll until the level-up panels land.
#include "stubs/SpellButton.h"

namespace hexfall {
void SpellButton::Reroll() { ++rerollCalls; }
}  // namespace hexfall
