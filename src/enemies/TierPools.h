#pragma once
// What the timed and the wave spawner share: the ring point around the hero and the making of
// one tier's pool.
#include <deque>
#include <functional>
#include <string>
#include "platform/core/Engine.h"

namespace hexfall {

struct RingDraw {
    platform::Vec2 playerPosition;
    float distance = 0;
    float angle = 0;
    platform::Vec2 whereToSpawn;
};

// A point at a uniformly drawn distance in [minDistance, maxDistance] and angle in [-pi, pi]
// around `centre` (the origin without one).
RingDraw DrawRingPoint(const platform::SceneObject* centre, float minDistance, float maxDistance);

// `count` copies of `enemyTemplate` made at `holder`'s position (active, so their creation
// scaling runs now), parked inactive under a new child of `holder` named "Tier" + tierNumber.
// `prepare` sees each copy once it is parked.
std::deque<platform::SceneObject*> FillTierPool(platform::SceneObject& holder, int tierNumber,
                                                platform::SceneObject* enemyTemplate, int count,
                                                const std::function<void(platform::SceneObject*)>& prepare = {});

// How many ring points a pool of `made` copies out of `count` drew when each copy was made at
// one: a copy that failed drew its point first. A spawner draws them at its first frame, so
// seeded runs keep their random sequence wherever the pool was made.
int RingDrawsOfPool(size_t made, int count);

}  // namespace hexfall
