#pragma once
#include "spells/behaviours/Puddle.h"

namespace hexfall {

// Falls on a random enemy in range, bursts on landing, then ticks quarter rolls. Its template
// has child 0, the falling rock (MeteorChild), and child 1, the impact.
class Meteor : public Puddle {
public:
    void OnActivate() override;
    void OnDeactivate() override;
    void Impact();
    void DamageOnImpact();
    void ActivatePassive();
    void SetAbilityUpgraded();
};


}  // namespace hexfall
