#pragma once
// The revive blast: on activation it freezes every enemy within 50 units of the hero for three
// seconds, then removes its parent (the whole blast) a second after its explosion has finished.
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace hexfall {

class Player;
class SpellBehaviour;

class Revive : public platform::Behaviour {
public:
    static constexpr float kRadius = 50.0f;
    static constexpr float kFreezeSeconds = 3.0f;

    platform::RoutineHandle killAllEnemiesRoutine;
    Player* playerRef = nullptr;
    SpellBehaviour* emptyAbility = nullptr;
    platform::ParticleSystem* Explosion = nullptr;

    // Freezes; kills nothing, whatever the name says.
    platform::Routine KillAllEnemies();
    void Destroy();

    void OnActivate() override;
    void OnParticleEffectFinished() override;
};

}  // namespace hexfall
