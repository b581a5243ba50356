/*
 * Declares a scene-wide stock of labels, in which fctPool holds those free for use.
 */
#pragma once
// Floating combat text: a pool of world-space damage numbers.
#include <deque>
#include <optional>
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"

namespace hexfall {


class FCTPool : public platform::SceneSingleton<FCTPool> {
public:
    static constexpr const char* kObjectName = "FCTPool";
    std::deque<platform::SceneObject*> fctPool;
    // While this is null, prefilling and SpawnFCT both return without doing anything.
    platform::SceneObject* FCTTemplate = nullptr;

    void PreSpawnFCTPoolAndFill();
    void SpawnFCT(platform::SceneObject* enemy, float Damage, std::optional<platform::Color> color);

    void OnCreate() override;
};

}  // namespace hexfall
