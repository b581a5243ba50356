#pragma once
#include "platform/render/ParticleSystem.h"
#include "spells/behaviours/Puddle.h"

namespace hexfall {

// The unique spell Black Hole: pulls enemies in (bosses stay) with quarter-roll ticks, and at
// 6 seconds explodes for four rolls on everything inside.
class BlackHole : public Puddle {
public:
    platform::ParticleSystem* sphereSystem = nullptr;  // authored
    platform::ParticleSystem* allSystem = nullptr;     // authored

    void OnFirstFrame() override;
    void OnActivate() override;
    void OnParticleEffectFinished() override;
    void DeactivateSphere();
    void DeactivateSelf();
    void DamageOnExplosion();
};

}  // namespace hexfall
