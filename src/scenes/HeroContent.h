#pragma once
// The authored numbers of content/hero.toml: the hero's base values, the camera and the
// shop's starting prices. A broken file throws platform::ContentError naming file, line and key.
#include <cstdint>
#include <string>
#include "platform/core/Content.h"

namespace hexfall {

// A price doubles with each of the five levels: 32 x this cap still fits the gold counter.
constexpr int32_t kMaxStartingPrice = 10000000;

struct UpgradePrices {
    int32_t damage = 0, cooldown = 0, health = 0, movingSpeed = 0, goldIncome = 0, exp = 0, luck = 0, revive = 0;
};

struct HeroContent {
    float playerMovSpeed = 4;
    float playerMaxHealth = 100;
    float orthographicSize = 9;
    float smoothTime = 0.15f;
    UpgradePrices prices;
};

HeroContent ParseHeroContent(const platform::ContentTable& root);
HeroContent LoadHeroContent(const std::string& relativePath = "hero.toml");

}  // namespace hexfall
