// Stand-in for the spell manager until it lands: only the revive's rebuild, which logs as the
// real one does.
#include "platform/core/Log.h"
#include "spells/AbilityManager.h"

namespace hexfall {
void AbilityManager::OnCreate() {
    if (!instance || instance->object().destroyed()) instance = this;
}
void AbilityManager::OnFirstFrame() {}
void AbilityManager::ResetSkills() { platform::Log::Debug("Skills are resetted"); }
}  // namespace hexfall
