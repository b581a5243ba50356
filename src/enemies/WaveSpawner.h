#pragma once
// The wave-based enemy source: numbered waves of a growing number of enemies from a band of
// tiers, announced on a banner, each waiting until its enemies are gone; boss waves 4, 6 and 8;
// endless mode after wave 9. Dead enemies go to the timed spawner's pools, not back here.
#include <deque>
#include <map>
#include <vector>
#include "enemies/TierPools.h"
#include "platform/core/SceneSingleton.h"
#include "platform/core/Signal.h"

namespace platform {
class TextLabel;
}

namespace hexfall {

class Player;

class WaveSpawner : public platform::SceneSingleton<WaveSpawner> {
public:
    static constexpr const char* kObjectName = "EnemySpawnerTry";
    static constexpr int kEndlessWave = 10;
    static constexpr float kWaveBreak = 5.0f;  // seconds from a wave's clear to the next wave
    static constexpr float kBannerHideDelay = 3.0f;
    static constexpr float kEndlessBannerDelay = 4.0f;
    static constexpr float kBossCheckInterval = 30.0f;
    static constexpr size_t kEndlessMinQueued = 50;

    platform::Vec2 whereToSpawn;
    platform::Vec2 playerPosition;
    float distance = 0;
    float angle = 0;
    platform::WaitSeconds waitToSpawn;
    float spawnRate = 1;         // authored
    float minDistance = 12;      // authored
    float maxDistance = 14;      // authored
    int32_t poolNumber = 50;     // authored
    platform::RoutineHandle spawnWaveRoutine;
    int32_t waveMultiplier = 2;  // authored
    int32_t waveNumber = 1;
    bool canSpawn = true;
    platform::Signal waveCleared;  // fired when the last member of a wave is gone
    bool WaveCleared() const { return waveEnemyList.empty() && spawnedBossList.empty(); }
    std::vector<platform::SceneObject*> waveEnemyList;
    std::vector<platform::SceneObject*> waveSpawnList;
    std::vector<platform::SceneObject*> enemyTemplateList;  // authored, tier k + 1 at k
    // Authored templates of the three bosses; endless mode makes copies of them.
    std::vector<platform::SceneObject*> bossTemplateList;
    // Authored: one inactive boss per template, placed in the scene, that the boss waves
    // bring in directly (templates themselves cannot be activated).
    std::vector<platform::SceneObject*> waveBossList;
    std::vector<platform::SceneObject*> spawnedBossList;
    std::map<int32_t, std::deque<platform::SceneObject*>> tierPools;
    Player* playerRef = nullptr;             // authored
    platform::TextLabel* waveText = nullptr; // authored
    platform::SceneObject* waveInfo = nullptr;  // authored

    // The pools of the tiers not filled yet; FillTier(i) fills the one of enemyTemplateList[i]
    // (tier i + 1), so the scene can make them in slices before the first frame.
    void FillDataBase();
    void FillTier(size_t index);
    platform::Vec2 EnemySpawnLocation();
    platform::Routine SpawnWave();
    void FillWaveList();
    void SetWaveTextStart(int32_t waveIndex);
    void SetWaveTextEnd(int32_t waveIndex);
    void DisableWaveText();
    void EndlessWaveText();
    void SpawnEnemies();
    void BossSpawner();
    platform::Routine SpawnEnemy(int32_t tier);
    platform::Routine BossSpawn();

    // A wave enemy or endless boss has left the field (killed or otherwise deactivated).
    void OnMemberGone(platform::SceneObject* member);

    void OnFirstFrame() override;

private:
    void ShowBanner(bool shown);
    void PlaceAndActivate(platform::SceneObject* o);
    int32_t WaveTier() const;
    std::vector<size_t> poolMade_;  // copies made per tier pool
    PrepareCopy JoinWaves();  // what each pooled copy gets: it reports to this spawner
};

}  // namespace hexfall
