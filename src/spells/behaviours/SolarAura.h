#pragma once
#include "spells/behaviours/Aura.h"

namespace hexfall {

// The unique spell Solar Aura: breathes between 0.7 and 1.0 of its size, turns, ticks full
// rolls and pushes enemies out while near full size.
class SolarAura : public Aura {
public:
    float currentScale = 0.7f;
    static constexpr float TargetScale = 1.0f;
    static constexpr float InitScale = 0.7f;
    float dx = 0.003f;
    bool upScale = true;
    static constexpr int FramesCount = 100;
    static constexpr float AnimationTimeSeconds = 0.01f;
    float deltaTime = 0.0001f;
    bool push = false;
    platform::RoutineHandle scaleRoutine;
    platform::RoutineHandle pushRoutine;

    void OnActivate() override;
    void OnPhysicsStep() override;
    platform::Routine ChangeScale();
    platform::Routine Push();
};

}  // namespace hexfall
