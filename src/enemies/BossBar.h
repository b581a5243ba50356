#pragma once
// While a boss is alive: its name and health across the top of the screen, and, when it is off
// screen, an arrow at the screen's edge pointing to it.
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class Enemy;

class BossBar : public platform::Behaviour {
public:
    BossBar() { SetSteps(kAfterFrame); }

    platform::SceneObject* bar = nullptr;     // the bar's root on the HUD
    platform::TextLabel* nameText = nullptr;
    platform::Image* fill = nullptr;          // Filled: the boss's health share
    platform::SceneObject* arrow = nullptr;   // world-space sprite pointing along +x
    // How far inside the view's edge the arrow sits, world units.
    float arrowInset = 0.9f;

    // The boss the bar follows: the first live one of the spawners' boss lists.
    static Enemy* CurrentBoss();

    void OnAfterFrame() override;  // after the camera has followed the hero
};

}  // namespace hexfall
