/*
 * Keeps the next run's setup and the seed in use as process-wide values, and builds setups for a
 * daily challenge or a plain mode.
 */
#include "game/RunSetup.h"

namespace hexfall {

namespace {
RunSetup g_setup;
uint64_t g_runSeed = 0;
}

uint64_t RunSeed() { return g_runSeed; }
void SetRunSeed(uint64_t seed) { g_runSeed = seed; }

RunSetup RunSetup::Daily(const DailyDate& date, bool onItsDay) {
    RunSetup s;
    s.mode = RunMode::Daily;
    s.seed = DailySeed(date);
    s.dailyDate = DailyDateText(date);
    s.dailyRanked = onItsDay;
    s.shopLevelsApplied = false;
    return s;
}

RunSetup RunSetup::OfMode(RunMode mode) {
    RunSetup s;
    s.mode = mode;
    return s;
}

RunSetup CurrentRunSetup() {
    RunSetup s = g_setup;
    // SetRunMode can be called on its own, which leaves g_setup.mode behind.
    s.mode = CurrentRunMode();
    return s;
}

void SetRunSetup(const RunSetup& setup) {
    g_setup = setup;
    SetRunMode(setup.mode);
}

}  // namespace hexfall
