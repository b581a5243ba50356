#pragma once
// Builder of scene 0, the main menu: the save manager, the main panel, the upgrade shop, the
// options with the volume sliders, the run-mode toggle, the loading screen and the version label.
#include <string>
#include "meta/SaveDefaults.h"
#include "game/RunMode.h"
#include "platform/core/Engine.h"

namespace hexfall {

// The main menu's mode button caption for a run mode.
std::string ModeCaption(RunMode mode);
// One line under the mode button: what the chosen mode is.
std::string ModeDescription(RunMode mode);
// The mode the mode button turns to next: survival, waves, daily, horde, and round again.
RunMode NextRunMode(RunMode mode);

class SaveManager;
class DailyCard;

void BuildMainMenuScene(platform::Engine& engine);
// The main panel's daily challenge card.
DailyCard* BuildDailyCard(platform::Engine& engine, platform::SceneObject* mainPanel);

// The shop's starting prices: the [prices] keys of content/hero.toml where the file has them,
// else the defaults. A bad price throws platform::ContentError.
SaveDefaults LoadShopPrices(const std::string& relativePath = "hero.toml");

// The save manager with its starting prices and the error panel that travels with it. It reads
// the save as it is created and is carried across scene loads.
SaveManager* CreateSaveManager(platform::Engine& engine, const SaveDefaults& prices);

}  // namespace hexfall
