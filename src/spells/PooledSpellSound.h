#pragma once
// One sound copy: plays its clip once, then returns itself to its queue.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace hexfall {

struct SpellRecord;
class SpellSoundPool;

class PooledSpellSound : public platform::Behaviour {
public:
    SpellSoundPool* audioManagerRef = nullptr;
    platform::AudioSource* audioSourceRef = nullptr;
    const SpellRecord* spell = nullptr;

    void SetDeactive();
    void OnCreate() override;
    void OnActivate() override;
};

}  // namespace hexfall
