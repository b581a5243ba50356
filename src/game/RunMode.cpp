/*
 * Keeps the chosen run mode in one process-wide variable, initially Timed.
 */
#include "game/RunMode.h"

namespace hexfall {

namespace {
RunMode g_runMode = RunMode::Timed;
}

RunMode CurrentRunMode() { return g_runMode; }
void SetRunMode(RunMode mode) { g_runMode = mode; }

}  // namespace hexfall
