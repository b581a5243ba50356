#include "game/PlayerHealth.h"

namespace hexfall {

void PlayerHealth::SetMaxHealth(float playerMaxHealth) {
    if (!playerSlider) return;
    playerSlider->maxValue = playerMaxHealth;
    playerSlider->SetValue(playerMaxHealth);
}

void PlayerHealth::SetHealth(float playerHealth) {
    if (playerSlider) playerSlider->SetValue(playerHealth);
}

}  // namespace hexfall
