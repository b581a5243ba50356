#pragma once
#include "spells/behaviours/Projectile.h"

namespace hexfall {

// The unique spell Dark Hand: flies through enemies and heals the hero by 3.5% of a second roll.
class DarkHand : public Projectile {
public:
    void OnContactBegin(platform::Collider2D& other) override;
};

}  // namespace hexfall
