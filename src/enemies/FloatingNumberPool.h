#pragma once
// Floating combat text: a pool of world-space damage numbers.
#include <deque>
#include <optional>
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"

namespace hexfall {


class FloatingNumberPool : public platform::SceneSingleton<FloatingNumberPool> {
public:
    static constexpr const char* kObjectName = "FCTPool";
    std::deque<platform::SceneObject*> idleLabels;
    platform::SceneObject* labelTemplate = nullptr;

    void Prefill();
    void Show(platform::SceneObject* enemy, float Damage, std::optional<platform::Color> color);

    void OnCreate() override;
};

}  // namespace hexfall
