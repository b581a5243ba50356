#pragma once
#include "spells/behaviours/Projectile.h"

namespace hexfall {

// The starting spell: one hit per contact, one sound per flight, grows 5% per level.
class Fireball : public Projectile {
public:
    void OnActivate() override;
    void OnContactBegin(platform::Collider2D& other) override;
};

}  // namespace hexfall
