/*
 * A zero direction on every call keeps the hero still.
 */
#include "tools/BotIdle.h"

namespace hexfall {

platform::Vec2 BotIdle::Steer(platform::Engine&, platform::Vec2) { return {0, 0}; }

}  // namespace hexfall
