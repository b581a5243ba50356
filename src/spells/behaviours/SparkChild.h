#pragma once
#include "platform/core/Engine.h"

namespace hexfall {

class LightningShield;

// One spark of the lightning shield: shown at a struck enemy for sparkDuration, then back.
class SparkChild : public platform::Behaviour {
public:
    platform::SceneObject* sparkParent = nullptr;
    LightningShield* lightningShieldRef = nullptr;
    float sparkDuration = 0.3f;

    void OnActivate() override;
    void SparkDeactivate();
};

}  // namespace hexfall
