#pragma once
#include "spells/behaviours/SpellBehaviour.h"

namespace hexfall {

// Circles the hero and hits every enemy it sweeps into.
class Orbit : public SpellBehaviour {
public:
    platform::Vec3 localScale{1, 1, 1};
    float cooldown = 0;
    float orbitRotateSpeed = 2.0f;  // degrees per physics step; authored

    void OnFirstFrame() override;
    void OnActivate() override;
    void OnPhysicsStep() override;
    void OnContactBegin(platform::Collider2D& other) override;
};

}  // namespace hexfall
