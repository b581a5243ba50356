// Stand-in for the spell manager until it lands: only the owned-spell list the hero reads.
#include "spells/AbilityManager.h"

namespace hexfall {
void AbilityManager::OnCreate() {}
void AbilityManager::OnFirstFrame() {}
}  // namespace hexfall
