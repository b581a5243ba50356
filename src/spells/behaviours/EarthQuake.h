#pragma once
#include "spells/behaviours/Aura.h"

namespace hexfall {

// Shakes the ground around the hero: full-roll ticks, 5% faster and 10% larger per level.
class EarthQuake : public Aura {
public:
    void OnActivate() override;
    void SetAbilityUpgraded();
};

}  // namespace hexfall
