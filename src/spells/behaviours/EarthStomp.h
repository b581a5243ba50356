#pragma once
#include "spells/behaviours/Puddle.h"

namespace hexfall {

// Lands on the enemy nearest the hero and hits whoever touches it; at level 5 it knocks enemies
// away from the hero. Its animation calls SetDeactive at its end.
class EarthStomp : public Puddle {
public:
    void OnActivate() override;
    void OnContactBegin(platform::Collider2D& other) override;
    void SetAbilityUpgraded();
};

}  // namespace hexfall
