#pragma once
// Owns the flower and flower-projectile pools and sprouts one flower on the spawn ring every
// ten seconds. Flowers go under the first child, projectiles under the second.
#include "platform/core/ObjectPool.h"
#include "platform/core/SceneSingleton.h"

namespace hexfall {

class FlowerPool : public platform::SceneSingleton<FlowerPool> {
public:
    static constexpr const char* kObjectName = "FlowerPool";
    static constexpr int kFlowerCount = 10;
    static constexpr int kProjectileCount = 10;
    static constexpr float kSproutInterval = 10.0f;

    // Authored.
    platform::SceneObject* flowerTemplate = nullptr;
    platform::SceneObject* flowerProjectileTemplate = nullptr;

    // State: inactive copies, front first.
    platform::ObjectPool flowerList;
    platform::ObjectPool flowerProjectileList;

    void StartSpawnFlower();
    platform::Routine SpawnFlowerAtRandomLocation();

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    platform::SceneObject* MakeCopy(platform::SceneObject* tpl, int holder);
};

}  // namespace hexfall
