#pragma once
// A digest of the gameplay state of the game scene: equal runs, equal hashes, on every machine.
// It covers what plays (clocks, the generator's state, the hero, levels and experience, owned
// spells and their levels, every physical object's pose and velocity, enemies' health, the
// pools' order) and nothing else: no object ids, no HUD, so an edit to the HUD leaves it be.
#include <cstdint>

namespace platform {
class Engine;
}

namespace hexfall {

uint64_t StateHash(platform::Engine& engine);

}  // namespace hexfall
