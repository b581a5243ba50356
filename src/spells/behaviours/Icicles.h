#pragma once
#include "platform/core/Engine.h"

namespace hexfall {

class Blizzard;

// One icicle: its fall animation calls Deactivate at its end.
class Icicles : public platform::Behaviour {
public:
    Blizzard* parent = nullptr;
    void Deactivate();
};

}  // namespace hexfall
