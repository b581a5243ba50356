/*
 * Brings in enemies and bosses on a timetable counted from the first frame. Each tier gets a
 * delayed call that starts its own SpawnEnemy routine, so tiers can run side by side, while the
 * bosses share one BossSpawn routine. Both place what they spawn through EnemySpawnLocation, which
 * also keeps the latest draw in the public fields.
 */
#include "enemies/TimedSpawner.h"
#include "enemies/TierStart.h"
#include "game/GameSounds.h"
#include "enemies/TierPools.h"
#include "enemies/Enemy.h"
#include <cmath>
#include <string>
#include "game/Player.h"
#include "game/RunEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace hexfall {

using platform::WaitSeconds;

namespace {
constexpr TierStart kTierStarts[] = {
    {1, 0, "Tier1Spawn"},
    {2, 30, "Tier2Spawn"},
    {3, 75, "Tier3Spawn"},
    {4, 135, "Tier4Spawn"},
    {5, 210, "Tier5Spawn"},
    {6, 300, "Tier6Spawn"},
    {7, 420, "Tier7Spawn"},
};
}  // namespace

void TimedSpawner::OnFirstFrame() {
    // Has to come before the schedule: a tier whose pool is missing when its SpawnEnemy starts
    // logs an error and never spawns.
    FillDataBase();
    // In a wave run the wave spawner brings the enemies; the pools here still take the dead.
    if (scheduleSpawns) SpawnEnemies();
}

void TimedSpawner::FillDataBase() {
    FillMissingTiers(object(), enemyTemplateList, poolNumber, tierPools, poolMade_, [this] { EnemySpawnLocation(); });
}

void TimedSpawner::FillTier(size_t k) { FillOneTier(object(), enemyTemplateList, k, poolNumber, tierPools, poolMade_); }

void TimedSpawner::SpawnEnemies() {
    for (const TierStart& s : kTierStarts)
        ScheduleInvoke(s.name, s.at, [this, tier = s.tier] { StartRoutine(SpawnEnemy(tier)); });
    Invoke(&TimedSpawner::BossSpawner, "BossSpawner", 240);
}

void TimedSpawner::BossSpawner() { StartRoutine(BossSpawn()); }

platform::Routine TimedSpawner::SpawnEnemy(int32_t tier) {
    auto found = tierPools.find(tier);
    if (found == tierPools.end()) {
        platform::Log::Error("EnemySpawner: no pool for tier " + std::to_string(tier));
        co_return;
    }
    // The map never changes shape after FillDataBase, so the queue stays put.
    auto& queue = found->second;
    // The tier ends for good the first time its queue is found empty. With 50 copies and a
    // spawnRate of 1, that is after about 50 seconds unless enemies are put back in the meantime.
    while (!queue.empty()) {
        auto* enemy = queue.front();
        queue.pop_front();
        platform::Vec2 at = EnemySpawnLocation();
        enemy->SetPosition({at.x, at.y, 0});
        enemy->SetActive(true);
        RunEvents::Spawn(tier);
        co_await WaitSeconds{spawnRate};
    }
    RunEvents::TierEnded(tier);
}

// Brings in one boss at a time. Every 60 seconds it looks whether spawnedBossList is empty, and
// only then moves on to the next template, so a boss that lives longer delays the ones after it.
platform::Routine TimedSpawner::BossSpawn() {
    size_t x = 0;
    while (true) {
        if (spawnedBossList.empty() && x < bossTemplateList.size() && bossTemplateList[x]) {
            platform::Vec2 at = EnemySpawnLocation();
            auto* boss = object().engine().Instantiate(bossTemplateList[x], platform::Vec3{at.x, at.y, 0}, 0);
            if (boss) {
                spawnedBossList.push_back(boss);
                auto* e = boss->GetComponent<Enemy>();
                RunEvents::BossSpawn(e ? e->tier : 0);
                GameSounds::Play("boss_spawn");
            }
            // Counts attempts, so a failed Instantiate uses up its template too.
            ++x;
        }
        co_await WaitSeconds{60};
        if (x >= 3) co_return;
    }
}

platform::Vec2 TimedSpawner::EnemySpawnLocation() {
    RingDraw d = DrawRingPoint(playerRef ? &playerRef->object() : nullptr, minDistance, maxDistance);
    playerPosition = d.playerPosition;
    distance = d.distance;
    angle = d.angle;
    whereToSpawn = d.whereToSpawn;
    return whereToSpawn;
}

}  // namespace hexfall
