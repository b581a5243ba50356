#include "spells/behaviours/EarthQuake.h"
#include "meta/SaveManager.h"
#include "spells/Ability.h"

namespace hexfall {

void EarthQuake::OnActivate() {
    Aura::OnActivate();
    damageTick = platform::WaitSeconds{abilitySO->abilityTickRate};
    SetAbilityUpgraded();
    StartPendingDamage();
}

void EarthQuake::SetAbilityUpgraded() {
    float upgrade = saveManagerRef ? saveManagerRef->Cooldown() : 0.0f;
    damageTick = platform::WaitSeconds{abilitySO->abilityTickRate * (1.0f - 0.05f * float(abilityLevel)) * (1.0f - upgrade)};
    LevelSizeStep(0.1f);
}

}  // namespace hexfall
