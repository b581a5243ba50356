#pragma once
// The spell record: one per spell, the spell's identity everywhere (compared by address).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/AudioClip.h"

namespace hexfall {

enum class AbilityType : int32_t { Projectile = 0, Defense = 1, Aura = 2, Puddle = 3, Impact = 4, Orbit = 5 };
enum class RNG : int32_t { Yes = 0, No = 1 };
enum class IsProNumberIncreases : int32_t { Yes = 0, No = 1 };

struct SpellRecord {
    std::string abilityName;
    int32_t abilityLevel = 0;
    std::string aSprite;        // icon
    std::string abilityBorder;  // icon frame
    std::string abilityBG;      // card element background
    std::shared_ptr<platform::AudioClip> skillAudio;
    std::string colorCode;
    std::string damageColorCode;
    float abilityCooldown = 1;
    float abilityDuration = 1;
    float abilityTickRate = 1;
    float abilitySize = 0;
    float abilitySpeed = 0;
    int32_t abilityDamage = 0;
    AbilityType abilityType = AbilityType::Projectile;
    RNG rng = RNG::No;
    IsProNumberIncreases isProNumberIncreases = IsProNumberIncreases::No;
    std::vector<std::string> Description;
    std::string upgradeDescription;

    // The name the record was authored under (not abilityName); names its sound pool.
    std::string assetName;
};

}  // namespace hexfall
