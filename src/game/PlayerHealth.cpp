/*
 * Passes the hero's health to the slider and derives the low-health vignette's opacity from its
 * share of the slider's maximum.
 */
#include "game/PlayerHealth.h"
#include <algorithm>
#include "platform/core/SceneObject.h"

namespace hexfall {

void PlayerHealth::SetMaxHealth(float playerMaxHealth) {
    if (!playerSlider) return;
    // Set before ShowVignette runs, which divides by it.
    playerSlider->maxValue = playerMaxHealth;
    playerSlider->SetValue(playerMaxHealth);
    ShowVignette(playerMaxHealth);
}

void PlayerHealth::SetHealth(float playerHealth) {
    if (playerSlider) playerSlider->SetValue(playerHealth);
    ShowVignette(playerHealth);
}

void PlayerHealth::ShowVignette(float health) {
    if (!lowHealthVignette) return;
    float max = playerSlider ? playerSlider->maxValue : 0;
    // Without a usable maximum the share counts as full and the vignette stays hidden. Health 20
    // of 120 is 1/6, half the threshold, so the strength is 0.6 + 0.4 * 0.5 = 0.8.
    float share = max > 0 ? health / max : 1;
    // From faint at the threshold to full at zero; nothing above it.
    float strength = share < kLowHealthShare ? 0.6f + 0.4f * (1 - std::max(share, 0.0f) / kLowHealthShare) : 0;
    lowHealthVignette->color.a = strength;
    lowHealthVignette->object().SetActive(strength > 0);
}

}  // namespace hexfall
