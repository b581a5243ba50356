#include "scenes/HeroContent.h"

namespace hexfall {
namespace {
float Positive(const platform::ContentTable& t, const std::string& key) {
    float v = t.Float(key);
    if (!(v > 0)) t.Fail(key, "must be above 0");
    return v;
}
int32_t Price(const platform::ContentTable& t, const std::string& key) {
    int v = t.Int(key);
    if (v <= 0) t.Fail(key, "a price must be a whole number above 0");
    return v;
}
}  // namespace

HeroContent ParseHeroContent(const platform::ContentTable& root) {
    HeroContent c;
    auto hero = root.Table("hero");
    c.playerMovSpeed = Positive(hero, "playerMovSpeed");
    c.playerMaxHealth = Positive(hero, "playerMaxHealth");
    auto camera = root.Table("camera");
    c.orthographicSize = Positive(camera, "orthographicSize");
    c.smoothTime = Positive(camera, "smoothTime");
    auto p = root.Table("prices");
    c.prices.damage = Price(p, "damage");
    c.prices.cooldown = Price(p, "cooldown");
    c.prices.health = Price(p, "health");
    c.prices.movingSpeed = Price(p, "movingSpeed");
    c.prices.goldIncome = Price(p, "goldIncome");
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
