#pragma once
#include "spells/behaviours/Puddle.h"

namespace hexfall {

// Lands on a random spot; its animation calls StartDamageOnImpact at the blast (a double roll,
// and a 2-second freeze at level 5) and SetDeactive at its end.
class IceBomb : public Puddle {
public:
    void OnActivate() override;
    void StartDamageOnImpact();
    platform::Routine DamageOnImpact();
    void SetAbilityUpgraded();
};

}  // namespace hexfall
