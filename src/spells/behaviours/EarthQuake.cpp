/*
 * Sets an aura's tick interval from the level and the saved cooldown upgrade before starting its
 * damage.
 */
#include "spells/behaviours/EarthQuake.h"
#include "meta/SaveManager.h"
#include "spells/SpellRecord.h"

namespace hexfall {

void EarthQuake::OnActivate() {
    Aura::OnActivate();
    damageTick = platform::WaitSeconds{spell->abilityTickRate};
    SetAbilityUpgraded();
    StartPendingDamage();
}

void EarthQuake::SetAbilityUpgraded() {
    float upgrade = saveManagerRef ? saveManagerRef->Cooldown() : 0.0f;
    // The cuts multiply: level 4 with an upgrade of 0.1 gives 0.8 * 0.9 = 0.72.
    damageTick = platform::WaitSeconds{spell->abilityTickRate * (1.0f - 0.05f * float(abilityLevel)) * (1.0f - upgrade)};
    LevelSizeStep(0.1f);
}

}  // namespace hexfall
