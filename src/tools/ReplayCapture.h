#pragma once
// Between the game and its replays: what the run being played was set up with and how it
// stands (a replay's header and result), and setting a run up again from a header.
#include <string>
#include "platform/core/Engine.h"
#include "replay/Replay.h"

namespace hexfall {

class SaveManager;

// The run in the game scene now: its setup, shop levels, options and this build's identity.
ReplayHeader HeaderOfThisRun(const std::string& playedAt);
// Its clock, level, kills and state hash at this moment.
ReplayResult ResultOfThisRun(platform::Engine& engine);
// Both, with the intents it has taken.
Replay CaptureThisRun(platform::Engine& engine, const std::string& playedAt);

// "timed", "waves", "daily"... and back; false for a name of no mode.
std::string ModeName();
bool SetUpRunFrom(const ReplayHeader& header, std::string& why);
// The shop levels and revives of the header, on the run's save manager.
void ApplyHeaderShop(const ReplayHeader& header, SaveManager& save);

// Now, in UTC: "2027-01-02T05:00:00Z". Tools only: a run never reads the clock.
std::string UtcNow();

}  // namespace hexfall
