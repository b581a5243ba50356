#pragma once
// Which enemy source a run uses: the timed tier schedule or numbered waves. Chosen by the main
// menu before the game scene loads; read once when the scene is built.
namespace hexfall {

enum class RunMode { Timed, Waves };

RunMode CurrentRunMode();
void SetRunMode(RunMode mode);

}  // namespace hexfall
