#pragma once
// Floating combat text: a pool of world-space damage numbers.
#include <deque>
#include <optional>
#include <unordered_map>
#include "meta/DamageNumberMode.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"

namespace hexfall {

class FloatingNumber;

class FloatingNumberPool : public platform::SceneSingleton<FloatingNumberPool> {
public:
    static constexpr const char* kObjectName = "FCTPool";
    std::deque<platform::SceneObject*> idleLabels;
    platform::SceneObject* labelTemplate = nullptr;

    // Hits on one enemy within this many scaled seconds add up on one label, so a swarm under
    // an aura shows one number per enemy rather than a block of digits.
    float mergeSeconds = 0.25f;
    // "Big hits only" shows a number that is at least this many times the recent average hit.
    float bigHitFactor = 2.0f;
    static inline DamageNumberMode& mode = DamageNumberSetting::mode;

    void Prefill();
    // Always shows a fresh label; returns it (null when there is no template).
    platform::SceneObject* Show(platform::SceneObject* enemy, float Damage, std::optional<platform::Color> color);
    // What an enemy's hit calls: applies the player's setting and merges hits per enemy.
    void ShowHit(platform::SceneObject* enemy, float damage, std::optional<platform::Color> color);
    // A label going back to the pool stops taking merged hits.
    void Forget(FloatingNumber* label);

    void OnCreate() override;

private:
    std::unordered_map<platform::SceneObject*, FloatingNumber*> merging_;  // looked up, never iterated
    float averageHit_ = -1;
};

}  // namespace hexfall
