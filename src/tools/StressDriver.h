#pragma once
// Load for benchmarks: keeps a fixed number of enemies alive (from the tier pools, copying
// templates once a pool runs dry) and owns every spell at level 5.
#include <cstdint>
#include "platform/core/Engine.h"

namespace hexfall {

class Bot;

class StressDriver {
public:
    explicit StressDriver(int32_t enemies) : target_(enemies) {}

    // Before the scene's first frame: no tier schedule, no level-ups.
    void Prepare();
    // Before each frame; `bot` lends its cached enemy list.
    void Tick(platform::Engine& engine, Bot& bot);

private:
    void OwnEverySpell();
    int32_t target_;
    int32_t nextTier_ = 0;
    bool spellsOwned_ = false;
};

}  // namespace hexfall
