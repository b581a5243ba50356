#pragma once
// Stand-in declaration of the spell upgrade pop-up until its header is on this branch; only
// what the game manager calls. Counts calls so tests can see which reward was paid.
#include "platform/core/Engine.h"

namespace hexfall {

class SpellUpgradeButton : public platform::Behaviour {
public:
    void ClickUpgradeLv2();
    static inline int upgradeLv2Calls = 0;
};

}  // namespace hexfall
