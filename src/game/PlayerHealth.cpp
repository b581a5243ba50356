/*
 * Feeds the hero's health to the slider and derives the vignette's strength from the slider's own
 * maximum, so the maximum has to be set before a health value means anything. HeroAndBarBox stands
 * apart: it reads positions, scales and sizes and changes nothing.
 */
#include "game/PlayerHealth.h"
#include <algorithm>
#include <cmath>
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"

namespace hexfall {

void PlayerHealth::SetMaxHealth(float playerMaxHealth) {
    if (!playerSlider) return;
    // Set before ShowVignette runs, which divides by it; full health then gives a share of 1 and
    // hides the vignette.
    playerSlider->maxValue = playerMaxHealth;
    playerSlider->SetValue(playerMaxHealth);
    ShowVignette(playerMaxHealth);
}

void PlayerHealth::SetHealth(float playerHealth) {
    if (playerSlider) playerSlider->SetValue(playerHealth);
    ShowVignette(playerHealth);
}

PlayerHealth::WorldBox PlayerHealth::HeroAndBarBox(const platform::SpriteRenderer* heroSprite) const {
    // The bar's world canvas sits centred on its object at its reference size.
    platform::Vec3 at = object().position();
    platform::Vec3 scale = object().lossyScale();
    // Without a canvas the bar counts as a single point, still inside the box. fabs keeps the half
    // sizes positive under a mirrored (negative) scale.
    platform::Vec2 half{0, 0};
    if (auto* canvas = object().GetComponent<platform::Canvas>())
        half = {std::fabs(canvas->referenceSize.x * scale.x) * 0.5f, std::fabs(canvas->referenceSize.y * scale.y) * 0.5f};
    WorldBox box{{at.x - half.x, at.y - half.y}, {at.x + half.x, at.y + half.y}};
    if (heroSprite) {
        platform::Vec3 hero = heroSprite->object().position();
        platform::Vec3 heroScale = heroSprite->object().lossyScale();
        float hx = std::fabs(heroSprite->size.x * heroScale.x) * 0.5f, hy = std::fabs(heroSprite->size.y * heroScale.y) * 0.5f;
        box.min = {std::min(box.min.x, hero.x - hx), std::min(box.min.y, hero.y - hy)};
        box.max = {std::max(box.max.x, hero.x + hx), std::max(box.max.y, hero.y + hy)};
    }
    return box;
}

void PlayerHealth::ShowVignette(float health) {
    if (!lowHealthVignette) return;
    float max = playerSlider ? playerSlider->maxValue : 0;
    // With no slider or a zero maximum the share counts as full, so the vignette hides. Health 20
    // of 100 gives 0.2 and a strength of 0.6 + 0.4 * (1 - 0.6) = 0.76.
    float share = max > 0 ? health / max : 1;
    // From faint at the threshold to full at zero; nothing above it.
    float strength = share < kLowHealthShare ? 0.6f + 0.4f * (1 - std::max(share, 0.0f) / kLowHealthShare) : 0;
    lowHealthVignette->color.a = strength;
    lowHealthVignette->object().SetActive(strength > 0);
}

}  // namespace hexfall
