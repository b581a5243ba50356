#pragma once
// The game scene of a run the tools set up (a recorded run, a replay checked or watched): it
// plays on a save manager of its own, on the data folder in use, so the shop levels it is given
// touch no player's save.
#include <functional>
#include "platform/core/Engine.h"

namespace hexfall {

class SaveManager;
struct ReplayHeader;

struct RunSceneSettings {
    // Puts the run's shop levels on its save manager, before the scene is built.
    std::function<void(SaveManager&)> shop;
    bool invulnerable = false;
    // Once the scene's own load steps have run.
    std::function<void()> onceBuilt;
};

// The settings a replay was recorded with.
RunSceneSettings SceneOfReplay(const ReplayHeader& header);

// The engine's builder for the game scene, with these settings.
void BuildRunScene(platform::Engine& engine, const RunSceneSettings& settings);

}  // namespace hexfall
