#pragma once
// Stand-in declaration of the level-up offer panel until its header is on this branch; only
// what the game manager calls. Counts calls so tests can see which reward was paid.
#include "platform/core/Engine.h"

namespace hexfall {

class SpellButton : public platform::Behaviour {
public:
    void Reroll();
    static inline int rerollCalls = 0;
};

}  // namespace hexfall
