#include "tools/BotKite.h"
#include "enemies/Enemy.h"
#include "enemies/Flower.h"

namespace hexfall {

using platform::Vec2;

Vec2 BotKite::Steer(platform::Engine& engine, Vec2 hero) {
    Vec2 centre{0, 0};
    float weight = 0;
    const float r2 = senseRadius * senseRadius;
    for (Enemy* e : enemies(engine)) {
        if (!e->object().activeInHierarchy() || e->enemyHealth <= 0) continue;
        Vec2 p = e->object().position().xy();
        Vec2 d = p - hero;
        float d2 = d.x * d.x + d.y * d.y;
        if (d2 > r2) continue;
        // Near ones count most: they are the ones about to hit.
        float w = 1.0f / (d2 + 1.0f);
        centre = centre + p * w;
        weight += w;
    }
    Vec2 away{0, 0};
    if (weight > 0) {
        away = (hero - centre * (1.0f / weight)).Normalized();
        away = away + Vec2{-away.y, away.x} * tangential;
    } else {
        // Nothing close: circle the origin slowly so spawns come from every side.
        Vec2 out = hero.Normalized();
        away = (out.x == 0 && out.y == 0) ? Vec2{1, 0} : Vec2{-out.y, out.x};
    }
    for (Flower* f : flowers(engine)) {
        if (!f->object().activeInHierarchy()) continue;
        Vec2 d = hero - f->object().position().xy();
        float dist = Vec2::Distance(hero, f->object().position().xy());
        if (dist < flowerRadius && dist > 1e-4f) away = away + d * (2.0f / (dist * dist));
    }
    return away.Normalized();
}

}  // namespace hexfall
