#pragma once
// Plays like a person who has not read the recipes: sees only what the screen shows, looks
// again every quarter second and acts on what it saw a quarter second before, aims about 20°
// off, and takes new spells until it owns five, then the card of its highest spell (ties at
// random). Its own generator, seeded from the run's, keeps the game's draws untouched.
#include "platform/core/Random.h"
#include "tools/BotKite.h"

namespace hexfall {

class BotHuman : public BotKite {
public:
    explicit BotHuman(uint64_t seed);
    const char* name() const override { return "human"; }

    int reaimFrames = 15;        // a new look every 0.25 s of play
    float aimNoiseDegrees = 20;  // the thumb's error, uniform either way

protected:
    platform::Vec2 Steer(platform::Engine& engine, platform::Vec2 hero) override;
    bool Sees(platform::Vec2 hero, platform::Vec2 at) const override;
    int CardScore(platform::SceneObject* spellTemplate) const override;

private:
    platform::Vec2 Aimed(platform::Vec2 direction);

    mutable platform::RandomGenerator random_;
    platform::Vec2 eye_{0, 0}, halfView_{0, 0};
    platform::Vec2 acting_{0, 0};   // what the thumb does now
    platform::Vec2 decided_{0, 0};  // what the last look chose; done at the next look
    int framesToLook_ = 0;
};

}  // namespace hexfall
