#pragma once
// Which enemy source a run uses: the timed tier schedule, numbered waves, or the timed schedule
// with the horde's content (many more, weaker enemies); the daily challenge plays the timed
// schedule. Chosen by the main menu before the game scene loads; read once when the scene is built.
namespace hexfall {

enum class RunMode { Timed, Waves, Daily, Horde };

RunMode CurrentRunMode();
void SetRunMode(RunMode mode);

}  // namespace hexfall
