#pragma once
// The options panel, built the same for the main menu and the pause menu: music and effect
// volumes and the damage-number setting.
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace hexfall {

class VolumeSettings;

struct OptionsPanel {
    platform::SceneObject* root = nullptr;  // full screen: a backdrop and the panel
    platform::Button* close = nullptr;
    VolumeSettings* settings = nullptr;
};

// Built active, so the settings' creation step puts the stored values in place at once; the
// caller hides it.
OptionsPanel BuildOptionsPanel(platform::Engine& e, platform::SceneObject* parent);

}  // namespace hexfall
