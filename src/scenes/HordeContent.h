#pragma once
// The authored numbers of content/horde.toml: the horde mode's spawner and the factors that make
// its tiers weaker and smaller than those of enemies.toml. Validated on load; errors name file,
// line, key.
#include <string>

namespace platform {
class ContentFile;
}

namespace hexfall {

struct EnemyContent;

struct HordeContent {
    float spawnRate = 1;
    int poolNumber = 50;
    float minDistance = 11;
    float maxDistance = 14;
    float recallDistance = 0;
    // A wider view than hero.toml's: a crowd of thousands needs the room to be seen.
    float orthographicSize = 9;
    float healthFactor = 1;
    float damageFactor = 1;
    float experienceFactor = 1;
    float sizeFactor = 1;

    // The tiers of `enemies` are what the factors are checked against (a body made too small to
    // touch the hero is refused here, with the horde file's line).
    static HordeContent Load(const EnemyContent& enemies, const std::string& relativePath = "horde.toml");
    static HordeContent Parse(const std::string& text, const std::string& fileName, const EnemyContent& enemies);
    static HordeContent From(const platform::ContentFile& file, const EnemyContent& enemies);

    // The horde's spawner and tiers over the ones of enemies.toml; bosses stay as they are. The
    // camera's size is set where the camera is built.
    void ApplyTo(EnemyContent& enemies) const;
};

}  // namespace hexfall
