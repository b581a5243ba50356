#pragma once
// The game scene's enemy source: tier pools and the fixed schedule of tiers and bosses on a
// ring around the hero.
#include <deque>
#include <map>
#include <vector>
#include "platform/core/SceneSingleton.h"

namespace hexfall {

class Player;

class TimedSpawner : public platform::SceneSingleton<TimedSpawner> {
public:
    static constexpr const char* kObjectName = "EnemySpawner";
    platform::Vec2 whereToSpawn;
    platform::Vec2 playerPosition;
    float distance = 0;
    float angle = 0;
    float spawnRate = 1;
    float minDistance = 12;
    float maxDistance = 14;
    int32_t poolNumber = 50;
    // An ordinary enemy farther than this from the hero is put back on the spawn ring, health
    // and all, so a running hero does not leave the crowd behind for good; 0 turns it off.
    float recallDistance = 0;
    std::vector<platform::SceneObject*> enemyTemplateList;
    std::vector<platform::SceneObject*> bossTemplateList;
    std::vector<platform::SceneObject*> spawnedBossList;
    std::map<int32_t, std::deque<platform::SceneObject*>> tierPools;
    Player* playerRef = nullptr;

    // Run-mode switch: false when the wave spawner is the scene's enemy source. The pools are
    // still built, since dead wave enemies return to them; only the tier schedule is skipped.
    bool scheduleSpawns = true;

    // The pools of the tiers not filled yet; FillTier(i) fills the one of enemyTemplateList[i]
    // (tier i + 1), so the scene can make them in slices before the first frame.
    void FillDataBase();
    void FillTier(size_t index);
    void SpawnEnemies();
    void BossSpawner();
    platform::Routine SpawnEnemy(int32_t tier);
    platform::Routine BossSpawn();
    platform::Vec2 EnemySpawnLocation();

    void OnFirstFrame() override;

private:
    std::vector<size_t> poolMade_;  // copies made per tier pool
};

}  // namespace hexfall
