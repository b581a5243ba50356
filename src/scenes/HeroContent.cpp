/*
 * Reads the hero file into a HeroContent: LoadHeroContent opens it and passes the root table to
 * ParseHeroContent, which range-checks every number. Unknown keys of a table are refused before
 * its values are read, so a misspelt key is reported instead of being skipped.
 */
#include "scenes/HeroContent.h"

namespace hexfall {
namespace {
using platform::Bounds;

// The floor of 1 matters because doubling never raises a zero price. At the cap of 10,000,000,
// five doublings give 320,000,000, which an int32_t still holds.
int32_t Price(const platform::ContentTable& t, const std::string& key) { return t.Int(key, 1, kMaxStartingPrice); }
}  // namespace

HeroContent ParseHeroContent(const platform::ContentTable& root) {
    HeroContent c;
    root.RefuseUnknownKeys({"hero", "camera", "prices"}, "a table of hero.toml");
    auto hero = root.Table("hero");
    hero.RefuseUnknownKeys({"move_speed", "max_health"}, "a field of the hero");
    // Units per second: beyond this a frame's step outruns the camera and the crowd.
    c.playerMovSpeed = hero.Float("move_speed", Bounds::Above(0, 100));
    c.playerMaxHealth = hero.Float("max_health", Bounds::Above(0, 1e7));
    auto camera = root.Table("camera");
    camera.RefuseUnknownKeys({"orthographic_size", "smooth_time"}, "a field of the camera");
    c.orthographicSize = camera.Float("orthographic_size", Bounds::Above(0, 1000));
    c.smoothTime = camera.Float("smooth_time", Bounds::Above(0, 60));
    auto p = root.Table("prices");
    p.RefuseUnknownKeys({"damage", "cooldown", "health", "moving_speed", "gold_income", "exp", "luck", "revive"},
                        "a price of the shop");
    c.prices.damage = Price(p, "damage");
    c.prices.cooldown = Price(p, "cooldown");
    c.prices.health = Price(p, "health");
    c.prices.movingSpeed = Price(p, "moving_speed");
    c.prices.goldIncome = Price(p, "gold_income");
    c.prices.exp = Price(p, "exp");
    c.prices.luck = Price(p, "luck");
    c.prices.revive = Price(p, "revive");
    return c;
}

HeroContent LoadHeroContent(const std::string& relativePath) {
    auto file = platform::ContentFile::Load(relativePath);
    return ParseHeroContent(file.root());
}

}  // namespace hexfall
