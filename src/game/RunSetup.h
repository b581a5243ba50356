#pragma once
// What a run is played with, settled before it starts: its mode, its seed, the daily challenge's
// day and whether the shop's upgrades count. With the content and the player's input it fixes
// the whole run, so a replay carries it. The menu (or `hexfall run`) sets it before the game
// scene loads; the scene reads it once when it is built. Nothing in a run reads the clock: the
// day of a daily challenge is part of its setup.
#include <cstdint>
#include <optional>
#include <string>
#include "game/RunMode.h"
#include "meta/DailyChallenge.h"

namespace hexfall {

struct RunSetup {
    RunMode mode = RunMode::Timed;
    // The run's generator starts here; none: it goes on from where the game's stands.
    std::optional<uint64_t> seed;
    std::string dailyDate;  // "YYYY-MM-DD" of a daily challenge, empty otherwise
    // A daily challenge played on its own day: its first finished attempt is the ranked one.
    bool dailyRanked = false;
    // False: every upgrade level reads as 0 and no revive is offered (the daily challenge:
    // everyone starts equal). The save keeps what was bought.
    bool shopLevelsApplied = true;

    bool isDaily() const { return !dailyDate.empty(); }
    bool operator==(const RunSetup&) const = default;

    // The day's challenge: the timed rules, the day's seed, no upgrades, no revive.
    static RunSetup Daily(const DailyDate& date, bool onItsDay);
    static RunSetup OfMode(RunMode mode);
};

// The setup of the run the game scene builds next, or is playing. Its mode is the current run
// mode, whoever set that.
RunSetup CurrentRunSetup();
// Sets the setup and the run mode with it.
void SetRunSetup(const RunSetup& setup);
// The seed the run being played started its generator with: the setup's, or one drawn from the
// game's generator when the setup has none. Set when the game scene is built.
uint64_t RunSeed();
void SetRunSeed(uint64_t seed);

}  // namespace hexfall
