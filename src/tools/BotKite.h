#pragma once
// Runs from the crowd: of sixteen directions, the one the near enemies block least, each
// enemy counting more the closer it is and the more squarely it lies ahead; a pull to keep
// the last direction stops it dithering, and flowers push it away. With nothing near it
// circles the origin so spawns come from every side.
#include "tools/Bot.h"

namespace hexfall {

class BotKite : public Bot {
public:
    const char* name() const override { return "kite"; }

    float senseRadius = 9;     // enemies farther away are ignored
    float flowerRadius = 5;    // flowers closer than this push the hero away
    float keepHeading = 0.15f; // share of the best score a turn must beat

protected:
    platform::Vec2 Steer(platform::Engine& engine, platform::Vec2 hero) override;
    // Whether an enemy or flower at this spot is noticed at all.
    virtual bool Sees(platform::Vec2, platform::Vec2) const { return true; }

private:
    platform::Vec2 heading_{1, 0};
};

}  // namespace hexfall
