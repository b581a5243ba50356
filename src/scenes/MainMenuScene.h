#pragma once
// Builder of scene 0, the main menu: the save manager and the way into a run.
#include "platform/core/Engine.h"
#include "scenes/HeroContent.h"

namespace hexfall {

class SaveManager;

void BuildMainMenuScene(platform::Engine& engine);

// The save manager with the authored starting prices and its error panel; it reads the save
// as it is created and is carried across scene loads.
SaveManager* CreateSaveManager(platform::Engine& engine, const UpgradePrices& prices);

}  // namespace hexfall
