#pragma once
// One blow to an enemy: the spell decides what it carries, the enemy applies it.
#include <optional>
#include "platform/core/Math.h"

namespace hexfall {

struct Hit {
    float amount = 0;
    std::optional<platform::Color> numberColor;  // none: the number keeps its label's colour
    bool slows = false;                          // takes half the base speed for a while
    float freezeSeconds = 0;                     // 0: no freeze
};

}  // namespace hexfall
