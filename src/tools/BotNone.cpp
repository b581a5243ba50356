/*
 * Returns zero movement, leaving the steering to the person playing.
 */
#include "tools/BotNone.h"

namespace hexfall {

platform::Vec2 BotNone::Steer(platform::Engine&, platform::Vec2) { return {0, 0}; }

}  // namespace hexfall
