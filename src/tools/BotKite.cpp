/*
 * Picks a run direction by scoring: enemies and flowers in reach become weighted unit vectors, and
 * the candidate direction with the smallest summed cost wins. The choice stays in heading_ between
 * calls, so each decision starts from the last one. Derived bots narrow the input through Sees.
 */
#include "tools/BotKite.h"
#include <cmath>
#include <vector>
#include "enemies/Enemy.h"
#include "enemies/Flower.h"
#include "platform/core/SimMath.h"

namespace hexfall {

using platform::Vec2;

Vec2 BotKite::Steer(platform::Engine& engine, Vec2 hero) {
    constexpr int kDirections = 16;
    struct Threat {
        Vec2 dir;
        float weight;
    };
    std::vector<Threat> threats;
    const float r2 = senseRadius * senseRadius;
    for (Enemy* e : enemies(engine)) {
        if (!e->object().activeInHierarchy() || e->enemyHealth <= 0) continue;
        Vec2 d = e->object().position().xy() - hero;
        float d2 = d.x * d.x + d.y * d.y;
        if (d2 > r2 || d2 < 1e-6f || !Sees(hero, e->object().position().xy())) continue;
        // Distance 1 weighs 0.5 and distance 3 weighs 0.1; the added 1 keeps the weight below 1
        // however close the enemy is.
        threats.push_back({d.Normalized(), 1.0f / (d2 + 1.0f)});
    }
    for (Flower* f : flowers(engine)) {
        if (!f->object().activeInHierarchy() || !Sees(hero, f->object().position().xy())) continue;
        Vec2 d = f->object().position().xy() - hero;
        float dist = std::sqrt(d.x * d.x + d.y * d.y);
        // At distance 2 a flower weighs 1, five times an enemy there.
        if (dist < flowerRadius && dist > 1e-4f) threats.push_back({d * (1.0f / dist), 4.0f / (dist * dist)});
    }
    if (threats.empty()) {
        // Nothing close: circle the origin slowly.
        Vec2 out = hero.Normalized();
        heading_ = (out.x == 0 && out.y == 0) ? Vec2{1, 0} : Vec2{-out.y, out.x};
        return heading_;
    }
    auto cost = [&](Vec2 u) {
        float c = 0;
        for (auto& t : threats) {
            // Dead ahead costs 1.69 times the weight, straight beside 0.09 times, and anything
            // well behind nothing.
            float ahead = u.x * t.dir.x + u.y * t.dir.y;
            // Ahead counts fully, beside a little: running past a flank is how a crowd is left.
            if (ahead > -0.3f) c += t.weight * (ahead + 0.3f) * (ahead + 0.3f);
        }
        return c;
    };
    Vec2 best = heading_;
    float bestCost = cost(heading_);
    const float keep = bestCost;
    for (int k = 0; k < kDirections; ++k) {
        float a = 2.0f * platform::kPi * float(k) / float(kDirections);
        Vec2 u{platform::SimMath::Cos(a), platform::SimMath::Sin(a)};
        float c = cost(u);
        if (c < bestCost) {
            bestCost = c;
            best = u;
        }
    }
    // A current cost of 1 is left only for one below 0.85; a cost of 0 is never left.
    if (bestCost < keep * (1.0f - keepHeading)) heading_ = best;
    return heading_;
}

}  // namespace hexfall
