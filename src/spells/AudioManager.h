#pragma once
// Sound pools: 20 inactive sound copies per listed spell, each plays the spell's sound once.
#include <deque>
#include <map>
#include <vector>
#include "platform/core/SceneSingleton.h"

namespace hexfall {

struct Ability;

class AudioManager : public platform::SceneSingleton<AudioManager> {
public:
    static constexpr const char* kObjectName = "AudioManager";
    static constexpr int kCopies = 20;
    std::vector<const Ability*> abilities;
    std::map<const Ability*, std::deque<platform::SceneObject*>> skillAudioClips;
    platform::SceneObject* soundTemplate = nullptr;  // inactive, with an AudioSource and AbilityAudio

    void FillPool();
    // Takes the front sound copy of the record and activates it; nothing when there is none.
    void PlaySound(const Ability* record);

    void OnCreate() override;
};

}  // namespace hexfall
