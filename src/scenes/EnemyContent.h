#pragma once
// The authored numbers of content/enemies.toml: enemy and boss templates, the tier spawner,
// the range trigger and the floating numbers. Validated on load; errors name file, line, key.
#include <string>
#include <vector>
#include "platform/core/Math.h"

namespace platform {
class ContentFile;
}

namespace hexfall {

struct EnemyContent {
    struct Template {
        std::string name;
        int tier = 1;
        std::vector<std::string> frames;
        float walkCycle = 0.5f;
        platform::Vec2 spriteSize{1, 1};
        float colliderRadius = 0.4f;
        float mass = 1;
        float linearDamping = 5;  // how fast a push or pull fades
        float enemyBaseSpeed = 1;
        float enemyAttackSpeed = 1;
        float enemyMaxHealth = 48;
        float enemyDamage = 5;
        float enemyExp = 50;
        int bossIndex = -1;  // place in the boss list; -1 for the tiers
        std::string title;   // what the boss bar calls a boss; empty for the tiers
        // The file's [growth], the same for every record.
        float perTier = 0.25f;
        float damagePerSecond = 0.002f;
        float speedPerSecond = 0.002f;
    };
    std::vector<Template> enemies;  // tier k at position k - 1
    std::vector<Template> bosses;   // in order of appearance

    float spawnRate = 1;
    float minDistance = 11;
    float maxDistance = 14;
    int poolNumber = 50;
    float recallDistance = 0;  // 0: enemies are never brought back

    float rangeRadius = 9;

    float fctDestroyTime = 0.5f;
    platform::Vec3 fctOffSet{0, 0.6f, 0};
    float fctRise = 0.7f;
    float fctFontSize = 36;

    static EnemyContent Load(const std::string& relativePath = "enemies.toml");
    static EnemyContent Parse(const std::string& text, const std::string& fileName);
    static EnemyContent From(const platform::ContentFile& file);
    // Only the [[enemy]] and [[boss]] records, checked the same way (the wave spawner builds
    // its own pools from them and needs nothing else of the file).
    static EnemyContent TemplatesFrom(const platform::ContentFile& file);
};

}  // namespace hexfall
