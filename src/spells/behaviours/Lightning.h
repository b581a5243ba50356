#pragma once
#include "spells/behaviours/Projectile.h"

namespace hexfall {

// A lightning bolt: a hit, then the flight ends `abilityDuration` later.
class Lightning : public Projectile {
public:
    void OnContactBegin(platform::Collider2D& other) override;
    // Shared with the spark, which behaves the same.
    static void HitAndLinger(Projectile& self, platform::Collider2D& other);
};

}  // namespace hexfall
