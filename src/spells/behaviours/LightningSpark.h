#pragma once
#include "spells/behaviours/Projectile.h"

namespace hexfall {

// A spark bolt: behaves as a lightning bolt.
class LightningSpark : public Projectile {
public:
    void OnContactBegin(platform::Collider2D& other) override;
};

}  // namespace hexfall
