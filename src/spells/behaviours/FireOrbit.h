#pragma once
#include "spells/behaviours/Orbit.h"

namespace hexfall {

// Starts at the hero's right and circles; below level 5 it is on for its duration, then off
// for its self-cooldown. It turns 5% slower per level.
class FireOrbit : public Orbit {
public:
    void OnActivate() override;
    void OnDeactivate() override;
    void SetAbilityUpgraded();
    void SetDeactive();
    void StartTurningAgain();
};

}  // namespace hexfall
