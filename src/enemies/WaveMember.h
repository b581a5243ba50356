#pragma once
// Marks an enemy made by the wave spawner: when it is deactivated (killed, or taken off the
// field some other way) it leaves the spawner's wave and boss lists, so a wave can be found
// clear. Dead enemies go to the timed spawner's pools and never tell the wave spawner.
#include "platform/core/Behaviour.h"

namespace hexfall {

class WaveSpawner;

class WaveMember : public platform::Behaviour {
public:
    WaveMember() { SetSteps(0); }
    WaveSpawner* spawner = nullptr;
    void OnDeactivate() override;
};

}  // namespace hexfall
