#include "enemies/Flower.h"
#include "enemies/EnemySpawner.h"
#include "enemies/FlowerPool.h"

namespace hexfall {

void Flower::OnCreate() {
    _enemySpawnerRef = EnemySpawner::Instance();
    _flowerPoolRef = FlowerPool::Instance();
    _flowerAnimator = object().GetComponent<platform::Animator>();
}

void Flower::OnActivate() {
    if (!_enemySpawnerRef) return;
    platform::Vec2 at = _enemySpawnerRef->EnemySpawnLocation();
    object().SetPosition({at.x, at.y, 0});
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
        if (_flowerAnimator) _flowerAnimator->SetBool(kAttackFlag, true);
        co_await platform::WaitSeconds{_flowerAttackSpeed};
    }
}

void Flower::StopAnim() {
    if (_flowerAnimator) _flowerAnimator->SetBool(kAttackFlag, false);
    SpawnFlowerProjectile();
}

void Flower::SpawnFlowerProjectile() {
    if (!_flowerPoolRef) return;
    auto& pool = _flowerPoolRef->flowerProjectileList;
    if (pool.empty()) return;  // every seed is in flight: this shot is lost
    auto* p = pool.TakeInactive();
    p->SetPosition(object().position());
    p->SetActive(true);
}

void Flower::SetDeactivate() {
    if (_flowerPoolRef) _flowerPoolRef->flowerList.Return(&object());
}

}  // namespace hexfall
