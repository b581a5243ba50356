#pragma once
// What the timed and the wave spawner share: the ring point around the hero and the making of
// one tier's pool.
#include <cstdint>
#include <deque>
#include <map>
#include <functional>
#include <string>
#include <vector>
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

// A spawner's pools by tier; the pool of tier k + 1 is made from the k-th enemy template.
using TierPoolMap = std::map<int32_t, std::deque<platform::SceneObject*>>;
using PrepareCopy = std::function<void(platform::SceneObject*)>;

// Makes the pool of tier index + 1 (nothing past the templates) and notes in `made` how many
// copies it got.
void FillOneTier(platform::SceneObject& holder, const std::vector<platform::SceneObject*>& templates, size_t index,
                 int count, TierPoolMap& pools, std::vector<size_t>& made, const PrepareCopy& prepare = {});

// Tier by tier: makes the pool if it is not made yet, then draws through `drawRingPoint` the
// ring points its copies were once made at.
void FillMissingTiers(platform::SceneObject& holder, const std::vector<platform::SceneObject*>& templates, int count,
                      TierPoolMap& pools, std::vector<size_t>& made, const std::function<void()>& drawRingPoint,
                      const PrepareCopy& prepare = {});

}  // namespace hexfall
