#pragma once
#include "spells/behaviours/Orbit.h"

namespace hexfall {

// The unique spell Laser Beam: a beam from the hero that sweeps around it for good.
class Laser : public Orbit {
public:
    float loseTime = 0;
    void OnActivate() override;
    void SetSizeOfSpell();
};

}  // namespace hexfall
