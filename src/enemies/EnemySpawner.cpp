/*
 * Keeps one queue of parked enemies per tier and releases them around the player on a timetable.
 * The queues are filled first, because the spawn routines look them up by tier. Each tier then has
 * its own routine that empties its queue at _spawnRate, so tiers overlap once they have started.
 * Bosses are not pooled here: a separate routine instantiates them in list order, and
 * spawnedBossList holds back the next while one is still listed.
 */
#include "enemies/EnemySpawner.h"
#include "game/GameSounds.h"
#include "enemies/TierPools.h"
#include "enemies/Enemies.h"
#include <cmath>
#include <string>
#include "game/Player.h"
#include "game/RunEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace hexfall {

using platform::WaitSeconds;

void EnemySpawner::OnFirstFrame() {
    FillDataBase();
    // In a wave run the wave spawner brings the enemies; the pools here still take the dead.
    if (scheduleSpawns) SpawnEnemies();
}

void EnemySpawner::FillDataBase() {
    // Tiers count from 1, so a template's place in the list decides its tier: index 0 fills the
    // queue for tier 1.
    for (size_t k = 0; k < enemyTemplateList.size(); ++k)
        EnemyDataBase[int32_t(k + 1)] = FillTierPool(object(), int(k + 1), enemyTemplateList[k], _poolNumber,
                                                     [this] { return EnemySpawnLocation(); });
}

void EnemySpawner::SpawnEnemies() {
    // The last argument is the delay in seconds from this call, so tier 2 joins after 30 seconds
    // and the boss routine starts after 240.
    Invoke(&EnemySpawner::Tier1Spawn, "Tier1Spawn", 0);
    Invoke(&EnemySpawner::Tier2Spawn, "Tier2Spawn", 30);
    Invoke(&EnemySpawner::Tier3Spawn, "Tier3Spawn", 75);
    Invoke(&EnemySpawner::Tier4Spawn, "Tier4Spawn", 135);
    Invoke(&EnemySpawner::Tier5Spawn, "Tier5Spawn", 210);
    Invoke(&EnemySpawner::Tier6Spawn, "Tier6Spawn", 300);
    Invoke(&EnemySpawner::Tier7Spawn, "Tier7Spawn", 420);
    Invoke(&EnemySpawner::BossSpawner, "BossSpawner", 240);
}

void EnemySpawner::Tier1Spawn() { StartRoutine(SpawnEnemy(1)); }
void EnemySpawner::Tier2Spawn() { StartRoutine(SpawnEnemy(2)); }
void EnemySpawner::Tier3Spawn() { StartRoutine(SpawnEnemy(3)); }
void EnemySpawner::Tier4Spawn() { StartRoutine(SpawnEnemy(4)); }
void EnemySpawner::Tier5Spawn() { StartRoutine(SpawnEnemy(5)); }
void EnemySpawner::Tier6Spawn() { StartRoutine(SpawnEnemy(6)); }
void EnemySpawner::Tier7Spawn() { StartRoutine(SpawnEnemy(7)); }
void EnemySpawner::BossSpawner() { StartRoutine(BossSpawn()); }

platform::Routine EnemySpawner::SpawnEnemy(int32_t tier) {
    auto found = EnemyDataBase.find(tier);
    if (found == EnemyDataBase.end()) {
        platform::Log::Error("EnemySpawner: no pool for tier " + std::to_string(tier));
        co_return;
    }
    // The map never changes shape after FillDataBase, so the queue stays put.
    auto& queue = found->second;
    // The tier's routine ends as soon as it finds the queue empty. Enemies put back before that
    // moment prolong it.
    while (!queue.empty()) {
        auto* enemy = queue.front();
        queue.pop_front();
        platform::Vec2 at = EnemySpawnLocation();
        // Placed before activation, so code that runs on activation already sees the new position.
        enemy->SetPosition({at.x, at.y, 0});
        enemy->SetActive(true);
        RunEvents::Spawn(tier);
        co_await WaitSeconds{_spawnRate};
    }
}

platform::Routine EnemySpawner::BossSpawn() {
    size_t x = 0;
    while (true) {
        // Looked at once every 60 seconds. If the first boss falls 70 seconds after it came, the
        // check at 120 seconds brings the next.
        if (spawnedBossList.empty() && x < bossTemplateList.size() && bossTemplateList[x]) {
            platform::Vec2 at = EnemySpawnLocation();
            auto* boss = object().engine().Instantiate(bossTemplateList[x], platform::Vec3{at.x, at.y, 0}, 0);
            if (boss) {
                spawnedBossList.push_back(boss);
                auto* e = boss->GetComponent<Enemies>();
                RunEvents::BossSpawn(e ? e->tier : 0);
                GameSounds::Play("boss_spawn");
            }
            // Moves on even when Instantiate returned null, so a failed boss is passed over rather
            // than tried again.
            ++x;
        }
        co_await WaitSeconds{60};
        if (x >= 3) co_return;
    }
}

platform::Vec2 EnemySpawner::EnemySpawnLocation() {
    RingDraw d = DrawRingPoint(_playerRef ? &_playerRef->object() : nullptr, _minDistance, _maxDistance);
    // The parts of the draw are copied to the members, which therefore describe the latest point
    // handed out.
    _playerPosition = d.playerPosition;
    _distance = d.distance;
    _angle = d.angle;
    _whereToSpawn = d.whereToSpawn;
    return _whereToSpawn;
}

}  // namespace hexfall
