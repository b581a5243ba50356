#pragma once
// No bot: the person at the window plays (steers, picks the cards); the run still reports and
// records as a bot's would.
#include "tools/Bot.h"

namespace hexfall {

class BotNone : public Bot {
public:
    const char* name() const override { return "none"; }
    bool plays() const override { return false; }

protected:
    platform::Vec2 Steer(platform::Engine& engine, platform::Vec2 hero) override;
};

}  // namespace hexfall
