#pragma once
// Stands still all run; still answers the cards, so the game does not wait on it.
#include "tools/Bot.h"

namespace hexfall {

class BotIdle : public Bot {
public:
    const char* name() const override { return "idle"; }

protected:
    platform::Vec2 Steer(platform::Engine& engine, platform::Vec2 hero) override;
};

}  // namespace hexfall
