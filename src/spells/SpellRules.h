#pragma once
// Balance rules shared by every spell, from the [rules] table of content/spells.toml. The
// defaults are the shipped values, for worlds built without the file.
#include <cstdint>
#include <vector>

namespace hexfall {

struct SpellRules {
    float damagePerLevel = 1.3f;   // added to a record's damage per spell level
    float damageRollLow = 0.88f;   // a hit rolls between these shares of that damage
    float damageRollHigh = 1.12f;
    float cooldownStep = 0.05f;    // share of the cooldown a level takes off (self-timed spells)
    std::vector<int32_t> chainBounces{3, 4, 4, 5, 5};  // chain lightning's bounces at levels 1, 2, ...

    // The bounces at `level`, or 0 for a level outside the table.
    int32_t BouncesAt(int32_t level) const {
        return level >= 1 && size_t(level) <= chainBounces.size() ? chainBounces[size_t(level - 1)] : 0;
    }
};

}  // namespace hexfall
