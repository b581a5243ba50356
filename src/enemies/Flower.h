#pragma once
// A stationary hazard on the spawn ring. Once the hero steps into its trigger it attacks at a
// fixed interval; its attack clip calls StopAnim at the end, which fires a projectile. It
// withdraws into its pool three seconds after the hero leaves.
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"

namespace hexfall {

class TimedSpawner;
class FlowerPool;

class Flower : public platform::Behaviour {
public:
    static constexpr const char* kAttackFlag = "IsAnimPlaying";
    static constexpr float kWithdrawDelay = 3.0f;

    float flowerAttackSpeed = 2.0f;  // authored
    platform::Animator* flowerAnimator = nullptr;
    TimedSpawner* enemySpawnerRef = nullptr;
    FlowerPool* flowerPoolRef = nullptr;
    // Shown from the start of an attack until its seed leaves, so the player sees the shot coming.
    platform::SceneObject* windUp = nullptr;

    platform::Routine StartFlowerAttack();
    void StopAnim();
    void SpawnFlowerProjectile();
    void SetDeactivate();

    void OnCreate() override;
    void OnActivate() override;
    void OnContactBegin(platform::Collider2D& other) override;
    void OnContactEnd(platform::Collider2D& other) override;
};

}  // namespace hexfall
