#pragma once
// Floating combat text: a pool of world-space damage numbers.
#include <deque>
#include "platform/core/SceneSingleton.h"

namespace hexfall {

struct Ability;

class FCTPool : public platform::SceneSingleton<FCTPool> {
public:
    static constexpr const char* kObjectName = "FCTPool";
    std::deque<platform::SceneObject*> fctPool;
    platform::SceneObject* FCTTemplate = nullptr;

    void PreSpawnFCTPoolAndFill();
    void SpawnFCT(platform::SceneObject* enemy, float Damage, const Ability* abilitySO);

    void OnCreate() override;
};

}  // namespace hexfall
