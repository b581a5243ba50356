#pragma once
// A flower's seed: aimed once at the hero when launched, flies straight, hurts the hero on its
// ranged trigger and returns to the pool on a hit or at the end of its lifetime.
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"

namespace hexfall {

class FlowerPool;
class Player;

class FlowerProjectile : public platform::Behaviour {
public:
    static constexpr float kRadToDeg = 57.29578f;

    // Authored.
    float flowerProSpeed = 5.0f;
    float flowerProDamage = 5.0f;
    float flowerProDuration = 4.0f;

    Player* playerRef = nullptr;
    FlowerPool* flowerPoolRef = nullptr;

    void SetDeactivate();

    void OnCreate() override;
    void OnActivate() override;
    void OnPhysicsStep() override;
    void OnContactBegin(platform::Collider2D& other) override;
};

}  // namespace hexfall
