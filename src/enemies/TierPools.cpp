/*
 * Builds the enemy pools and draws the ring points that the spawners share. FillOneTier makes a
 * tier's pool and records its size in `made`; FillMissingTiers fills the tiers still absent and
 * then uses up the random draws that belong to each pool. The map and `made` describe the same
 * pools, so they must be passed and changed together.
 */
#include "enemies/TierPools.h"
#include <cmath>
#include "platform/core/Random.h"
#include "platform/core/SimMath.h"

namespace hexfall {

RingDraw DrawRingPoint(const platform::SceneObject* centre, float minDistance, float maxDistance) {
    RingDraw d;
    d.playerPosition = centre ? centre->position().xy() : platform::Vec2{};
    // Distance is drawn before angle; swapping the two would change every seeded run.
    d.distance = platform::Random::Range(minDistance, maxDistance);
    d.angle = platform::Random::Range(-platform::kPi, platform::kPi);
    d.whereToSpawn = d.playerPosition + platform::Vec2{platform::SimMath::Cos(d.angle), platform::SimMath::Sin(d.angle)} * d.distance;
    return d;
}

std::deque<platform::SceneObject*> FillTierPool(platform::SceneObject& holder, int tierNumber,
                                                platform::SceneObject* enemyTemplate, int count,
                                                const std::function<void(platform::SceneObject*)>& prepare) {
    auto& engine = holder.engine();
    auto* tierObject = engine.CreateObject("Tier" + std::to_string(tierNumber), &holder);
    std::deque<platform::SceneObject*> queue;
    // Where a copy is made does not matter: each is placed on the ring when it spawns.
    const platform::Vec3 at = holder.position();
    for (int i = 0; i < count; ++i) {
        auto* enemy = engine.Instantiate(enemyTemplate, at, 0);
        // The first failed copy ends the filling, so the pool may be shorter than `count`, or
        // empty.
        if (!enemy) break;
        enemy->SetActive(false);
        enemy->SetParent(tierObject, true);
        if (prepare) prepare(enemy);
        queue.push_back(enemy);
    }
    return queue;
}

int RingDrawsOfPool(size_t made, int count) {
    if (count <= 0) return 0;
    // Of 50 copies, a full pool counts 50 draws; one that stopped at 20 counts 21, the last for
    // the copy that failed.
    return int(made) >= count ? count : int(made) + 1;
}

void FillOneTier(platform::SceneObject& holder, const std::vector<platform::SceneObject*>& templates, size_t index,
                 int count, TierPoolMap& pools, std::vector<size_t>& made, const PrepareCopy& prepare) {
    if (index >= templates.size()) return;
    if (made.size() < templates.size()) made.resize(templates.size(), 0);
    // Index 0 is tier 1. An existing pool is replaced, not added to, which is why FillMissingTiers
    // checks for the tier first.
    auto& pool = pools[int32_t(index + 1)];
    pool = FillTierPool(holder, int(index + 1), templates[index], count, prepare);
    made[index] = pool.size();
}

void FillMissingTiers(platform::SceneObject& holder, const std::vector<platform::SceneObject*>& templates, int count,
                      TierPoolMap& pools, std::vector<size_t>& made, const std::function<void()>& drawRingPoint,
                      const PrepareCopy& prepare) {
    for (size_t k = 0; k < templates.size(); ++k) {
        if (!pools.count(int32_t(k + 1))) FillOneTier(holder, templates, k, count, pools, made, prepare);
        // Drawn still, so seeded runs play as when each copy was made at a ring point.
        for (int n = RingDrawsOfPool(made[k], count); n > 0; --n) drawRingPoint();
    }
}

}  // namespace hexfall
