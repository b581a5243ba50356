#pragma once
// Sound pools: 20 inactive sound copies per listed spell, each plays the spell's sound once.
#include <deque>
#include <map>
#include <vector>
#include "platform/core/SceneSingleton.h"

namespace hexfall {

struct SpellRecord;

class SpellSoundPool : public platform::SceneSingleton<SpellSoundPool> {
public:
    static constexpr const char* kObjectName = "AudioManager";
    static constexpr int kCopies = 20;
    std::vector<const SpellRecord*> abilities;
    std::map<const SpellRecord*, std::deque<platform::SceneObject*>> skillAudioClips;
    platform::SceneObject* soundTemplate = nullptr;  // inactive, with an AudioSource and PooledSpellSound

    void FillPool();
    // Takes the front sound copy of the record and activates it; nothing when there is none.
    void PlaySound(const SpellRecord* record);

    void OnCreate() override;
};

}  // namespace hexfall
