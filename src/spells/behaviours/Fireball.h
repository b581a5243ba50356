#pragma once
#include "spells/behaviours/Projectile.h"

namespace hexfall {

// The starting spell: one hit per contact, one sound per flight, grows 5% per level.
class Fireball : public Projectile {
public:
    // The extra-fireball roll comes at this level (the highest spell level is 5).
    static constexpr int kPassiveLevel = 8;
    void OnActivate() override;
    void OnContactBegin(platform::Collider2D& other) override;
    void ActivatePassive();
};

}  // namespace hexfall
