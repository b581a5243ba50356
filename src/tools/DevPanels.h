#pragma once
// Developer aid behind --panel: opens one screen or panel by itself, so a headless screenshot
// can show any part of the UI without scripted taps.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/core/Engine.h"
#include "tools/ScratchFolder.h"

namespace hexfall {

struct DevPanel {
    std::string name;
    bool inGame;        // lives in the game scene (else the main menu)
    std::string what;   // one line for --panel list
};

const std::vector<DevPanel>& DevPanels();
const DevPanel* FindDevPanel(const std::string& name);
// Before the first scene loads (the wave banner needs the wave mode chosen). The panels play
// on copies of the player's files in a scratch folder, made the data folder here: what they
// buy or set (shop-buy's purchase, the game-over gold, the volume sliders) never reaches the
// player's save. Keep the folder until the game ends; null, with the reason, when the copies
// cannot be made.
std::unique_ptr<ScratchFolder> PrepareDevPanel(const DevPanel& panel, std::string& error);
// Opens it in the running scene in two steps a moment apart (step 0, then 1: panels that open
// from another one); false when the scene lacks what it needs.
bool OpenDevPanel(platform::Engine& engine, const DevPanel& panel, int step);

// The frames of a --panel run: step 0 at `openAt`, step 1 thirty frames later, and the picture
// at `shotAt`, once the panel has finished opening. With --frames the picture is that frame.
struct DevPanelFrames {
    uint64_t openAt;
    uint64_t shotAt;
};
DevPanelFrames DevPanelSchedule(std::optional<int> frames);

}  // namespace hexfall
