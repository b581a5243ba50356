#pragma once
// One sound copy: plays its clip once, then returns itself to its queue.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace hexfall {

struct Ability;
class AudioManager;

class AbilityAudio : public platform::Behaviour {
public:
    AudioManager* audioManagerRef = nullptr;
    platform::AudioSource* audioSourceRef = nullptr;
    const Ability* abilitySO = nullptr;

    void SetDeactive();
    void OnCreate() override;
    void OnActivate() override;
};

}  // namespace hexfall
