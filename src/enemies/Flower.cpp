/*
 * A stationary shooter that picks a new place at each activation and attacks once the player
 * touches it. StartFlowerAttack repeatedly raises the attack flag and the wind-up; StopAnim lowers
 * both and releases a projectile from the shared pool. When the player leaves, a delayed call
 * returns the flower to its own pool.
 */
#include "enemies/Flower.h"
#include "enemies/TimedSpawner.h"
#include "enemies/FlowerPool.h"

namespace hexfall {

void Flower::OnCreate() {
    enemySpawnerRef = TimedSpawner::Instance();
    flowerPoolRef = FlowerPool::Instance();
    flowerAnimator = object().GetComponent<platform::Animator>();
}

void Flower::OnActivate() {
    if (!enemySpawnerRef) return;
    platform::Vec2 at = enemySpawnerRef->EnemySpawnLocation();
    object().SetPosition({at.x, at.y, 0});
    if (windUp) windUp->SetActive(false);
}

void Flower::OnContactBegin(platform::Collider2D& other) {
    // Every entry starts one more loop; they all end when the flower withdraws.
    if (other.object().CompareTag("Player")) StartRoutine(StartFlowerAttack());
}

void Flower::OnContactEnd(platform::Collider2D& other) {
    if (other.object().CompareTag("Player")) Invoke(&Flower::SetDeactivate, "SetDeactivate", kWithdrawDelay);
}

platform::Routine Flower::StartFlowerAttack() {
    while (true) {
        // Set again on every pass because StopAnim clears it after each shot.
        if (flowerAnimator) flowerAnimator->SetBool(kAttackFlag, true);
        if (windUp) windUp->SetActive(true);
        co_await platform::WaitSeconds{flowerAttackSpeed};
    }
}

void Flower::StopAnim() {
    if (flowerAnimator) flowerAnimator->SetBool(kAttackFlag, false);
    if (windUp) windUp->SetActive(false);
    // The shot belongs to the end of the wind-up, not to the loop's timer, which merely starts the
    // next one.
    SpawnFlowerProjectile();
}

void Flower::SpawnFlowerProjectile() {
    if (!flowerPoolRef) return;
    auto& pool = flowerPoolRef->flowerProjectileList;
    if (pool.empty()) return;  // every seed is in flight: this shot is lost
    auto* p = pool.TakeInactive();
    // The projectile is moved to the flower while still inactive, so it starts its flight from
    // here.
    p->SetPosition(object().position());
    p->SetActive(true);
}

void Flower::SetDeactivate() {
    if (flowerPoolRef) flowerPoolRef->flowerList.Return(&object());
}

}  // namespace hexfall
