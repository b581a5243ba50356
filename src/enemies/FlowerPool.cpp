/*
 * Fills two pools with inactive copies on creation, and one second after the first frame starts an
 * endless routine that takes a flower from its pool at each step. Seeds are only stocked here;
 * FlowerProjectile returns them to flowerProjectileList itself.
 */
#include "enemies/FlowerPool.h"
#include "platform/core/Log.h"

namespace hexfall {

// Returns null without a template or when Instantiate fails. OnCreate skips such copies, so a pool
// can start with fewer than ten.
platform::SceneObject* FlowerPool::MakeCopy(platform::SceneObject* tpl, int holder) {
    if (!tpl) return nullptr;
    auto& engine = object().engine();
    auto* copy = engine.Instantiate(tpl, object().position(), 0);
    if (!copy) return nullptr;
    copy->SetActive(false);
    // Without that child holder the copy is not parented here, yet it still joins its pool.
    if (holder < object().childCount()) copy->SetParent(object().GetChild(holder), true);
    return copy;
}

void FlowerPool::OnCreate() {
    if (object().childCount() < 2) platform::Log::Error("FlowerPool: needs two child holders (flowers, projectiles)");
    for (int i = 0; i < kFlowerCount; ++i)
        if (auto* f = MakeCopy(flowerTemplate, 0)) flowerList.PushBack(f);
    for (int i = 0; i < kProjectileCount; ++i)
        if (auto* p = MakeCopy(flowerProjectileTemplate, 1)) flowerProjectileList.PushBack(p);
}

void FlowerPool::OnFirstFrame() { Invoke(&FlowerPool::StartSpawnFlower, "StartSpawnFlower", 1.0f); }

void FlowerPool::StartSpawnFlower() { StartRoutine(SpawnFlowerAtRandomLocation()); }

platform::Routine FlowerPool::SpawnFlowerAtRandomLocation() {
    while (true) {
        if (flowerList.empty()) {
            // The pool grows by one for the next step; nothing sprouts at this one.
            if (auto* f = MakeCopy(flowerTemplate, 0)) flowerList.PushBack(f);
        } else {
            flowerList.Take();
        }
        co_await platform::WaitSeconds{kSproutInterval};
    }
}

}  // namespace hexfall
