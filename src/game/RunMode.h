#pragma once
// Which enemy source a run uses: the timed tier schedule or numbered waves; the daily challenge
// plays the timed schedule. Chosen by the main menu before the game scene loads; read once when
// the scene is built.
namespace hexfall {

enum class RunMode { Timed, Waves, Daily };

RunMode CurrentRunMode();
void SetRunMode(RunMode mode);

}  // namespace hexfall
