#pragma once
// The hero's health bar: a slider whose maximum and value follow the hero's health. Below
// a third of the maximum a red vignette over the screen says so, stronger as health falls.
#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace platform {
class SpriteRenderer;
}

namespace hexfall {

class PlayerHealth : public platform::Behaviour {
public:
    PlayerHealth() { SetSteps(0); }
    platform::Slider* playerSlider = nullptr;
    platform::Image* fill = nullptr;
    platform::Image* lowHealthVignette = nullptr;
    static constexpr float kLowHealthShare = 1.0f / 3;

    void SetMaxHealth(float playerMaxHealth);
    void SetHealth(float playerHealth);

    // The world box that the hero's sprite and this bar cover together: damage numbers keep
    // off it, so both always read.
    struct WorldBox {
        platform::Vec2 min, max;
    };
    WorldBox HeroAndBarBox(const platform::SpriteRenderer* heroSprite) const;

private:
    void ShowVignette(float health);
};

}  // namespace hexfall
