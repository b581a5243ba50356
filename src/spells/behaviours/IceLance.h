#pragma once
#include "spells/behaviours/Projectile.h"

namespace hexfall {

// Flies through enemies; a flight whose roll beats 70 spawns a copy at every enemy it hits.
class IceLance : public Projectile {
public:
    float Roll = 0;
    void OnActivate() override;
    void OnContactBegin(platform::Collider2D& other) override;
};

}  // namespace hexfall
