#pragma once
#include "spells/behaviours/Aura.h"

namespace hexfall {

// The unique spell Solar Aura: breathes between 0.7 and 1.0 of its size, turns, ticks full
// rolls and pushes enemies out while near full size.
class SolarAura : public Aura {
public:
    float _currentScale = 0.7f;
    static constexpr float TargetScale = 1.0f;
    static constexpr float InitScale = 0.7f;
    float _dx = 0.003f;
    bool _upScale = true;
    static constexpr int FramesCount = 100;
    static constexpr float AnimationTimeSeconds = 0.01f;
    float _deltaTime = 0.0001f;
    bool push = false;
    platform::RoutineHandle _scaleRoutine;
    platform::RoutineHandle _pushRoutine;

    void OnActivate() override;
    void OnPhysicsStep() override;
    platform::Routine ChangeScale();
    platform::Routine Push();
};

}  // namespace hexfall
