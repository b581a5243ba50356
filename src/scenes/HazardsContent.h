#pragma once
// The authored numbers of content/hazards.toml: the flower and its seed, the wave mode and the
// spell books of the game scene. Validated on load; errors name file, line and key.
#include <string>
#include <vector>
#include "platform/core/Math.h"

namespace platform {
class ContentFile;
}

namespace hexfall {

struct HazardsContent {
    struct Flower {
        float attackSpeed = 2.5f, triggerRadius = 2.5f, attackClipLength = 0.6f;
        platform::Vec2 spriteSize{1.13f, 1.13f};
        std::vector<std::string> idleFrames, attackFrames;
    };
    struct Projectile {
        float speed = 6, damage = 6, duration = 3, radius = 0.2f;
        std::string sprite;
        platform::Vec2 spriteSize{0.5f, 0.38f};
    };
    struct Waves {
        float spawnRate = 1, minDistance = 11, maxDistance = 14;
        int poolNumber = 100, multiplier = 2;
        std::string banner;
        platform::Vec2 bannerSize{768, 192}, bannerOffset{0, -360};
        float fontSize = 44;
    };
    struct Books {
        std::string owned;               // "" or one of names
        std::vector<std::string> names;  // records under content/books/
    };
    Flower flower;
    Projectile projectile;
    Waves waves;
    Books books;

    static HazardsContent Load(const std::string& relativePath = "hazards.toml");
    static HazardsContent Parse(const std::string& text, const std::string& fileName);
    static HazardsContent From(const platform::ContentFile& file);
};

}  // namespace hexfall
