#pragma once
// The hero's health bar: a slider whose maximum and value follow the hero's health.
#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace hexfall {

class PlayerHealth : public platform::Behaviour {
public:
    PlayerHealth() { SetSteps(0); }
    platform::Slider* playerSlider = nullptr;
    platform::Image* fill = nullptr;

    void SetMaxHealth(float playerMaxHealth);
    void SetHealth(float playerHealth);
};

}  // namespace hexfall
