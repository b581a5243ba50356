#pragma once
// Runs from the crowd: away from the distance-weighted centre of the enemies near the hero,
// with a sideways part so it circles instead of running off in a line, and away from flowers.
#include "tools/Bot.h"

namespace hexfall {

class BotKite : public Bot {
public:
    const char* name() const override { return "kite"; }

    float senseRadius = 9;     // enemies farther away are ignored
    float flowerRadius = 5;    // flowers closer than this push the hero away
    float tangential = 0.8f;   // sideways share of the step

protected:
    platform::Vec2 Steer(platform::Engine& engine, platform::Vec2 hero) override;
};

}  // namespace hexfall
