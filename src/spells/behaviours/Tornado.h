#pragma once
#include "spells/behaviours/Puddle.h"

namespace hexfall {

// Travels outwards from 2 to 8 units from the hero, ticking quarter rolls; at level 5 it drags
// enemies along (bosses stay).
class Tornado : public Puddle {
public:
    float angle = 0;
    platform::Vec2 targetLocation;
    platform::Vec2 startPosition;
    platform::Vec2 randomLoc;
    platform::RoutineHandle tornadoMove;

    void OnActivate() override;
    platform::Routine TornadoMove();
    void SetAbilityUpgraded();
};

}  // namespace hexfall
