#pragma once
// One blow to an enemy: the spell decides what it carries, the enemy applies it.
#include <optional>
#include "platform/core/Math.h"

namespace hexfall {

struct SpellRecord;

struct Hit {
    float amount = 0;
    std::optional<platform::Color> numberColor;  // none: the number keeps its label's colour
    bool slows = false;                          // takes half the base speed for a while
    float freezeSeconds = 0;                     // 0: no freeze
    const SpellRecord* spell = nullptr;          // the spell that dealt it, for the run's tallies
    const char* spellName = nullptr;             // its name, which outlives the run
};

}  // namespace hexfall
