/*
 * Runs numbered waves and then hands over to endless spawning. FillWaveList takes enemies out of
 * the tier queues and enters them in two lists: _waveSpawnList holds those yet to appear,
 * _waveEnemyList those yet to be beaten. SpawnWave releases the first list in random order, then
 * waits until OnMemberGone has emptied the second list and the boss list. canSpawn tells these two
 * phases apart. At kEndlessWave the wave routine stops, and one routine per tier plus a boss
 * routine take its place.
 */
#include "enemies/EnemySpawnerTry.h"
#include "enemies/TierPools.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "enemies/Enemies.h"
#include "enemies/WaveMember.h"
#include "game/RunEvents.h"
#include "game/Player.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

using platform::WaitSeconds;

namespace {
// When each tier's spawning begins, in seconds from the spawner's first frame.
struct TierStart {
    int32_t tier;
    float at;
    const char* name;
};
constexpr TierStart kTierStarts[] = {
    {1, 0, "Tier1Spawn"},
    {2, 10, "Tier2Spawn"},
    {3, 20, "Tier3Spawn"},
    {4, 30, "Tier4Spawn"},
    {5, 40, "Tier5Spawn"},
    {6, 50, "Tier6Spawn"},
    {7, 60, "Tier7Spawn"},
};
}  // namespace

void EnemySpawnerTry::OnFirstFrame() {
    // Fixed here for the endless tier routines, which await this object. SpawnWave builds its wait
    // from _spawnRate at each step, so a later change of the rate reaches the waves but not those
    // routines.
    _waitToSpawn = WaitSeconds{_spawnRate};
    canSpawn = true;
    FillDataBase();
    _spawnWaveRoutine = StartRoutine(SpawnWave());
}

void EnemySpawnerTry::FillDataBase() {
    for (size_t k = 0; k < enemyTemplateList.size(); ++k)
        EnemyDataBase[int32_t(k + 1)] = FillTierPool(
            object(), int(k + 1), enemyTemplateList[k], _poolNumber, [this] { return EnemySpawnLocation(); },
            // Added while parked, so it only hears the deactivations after a spawn.
            [this](platform::SceneObject* enemy) { enemy->AddComponent<WaveMember>()->spawner = this; });
}

platform::Vec2 EnemySpawnerTry::EnemySpawnLocation() {
    RingDraw d = DrawRingPoint(_playerRef ? &_playerRef->object() : nullptr, _minDistance, _maxDistance);
    _playerPosition = d.playerPosition;
    _distance = d.distance;
    _angle = d.angle;
    _whereToSpawn = d.whereToSpawn;
    return _whereToSpawn;
}

void EnemySpawnerTry::PlaceAndActivate(platform::SceneObject* o) {
    platform::Vec2 at = EnemySpawnLocation();
    // The position comes first, so that code run by the activation finds the enemy at its new
    // place.
    o->SetPosition({at.x, at.y, 0});
    o->SetActive(true);
    if (auto* e = o->GetComponent<Enemies>()) e->isBoss ? RunEvents::BossSpawn(e->tier) : RunEvents::Spawn(e->tier);
}

void EnemySpawnerTry::ShowBanner(bool shown) {
    if (_waveInfo) _waveInfo->SetActive(shown);
}

platform::Routine EnemySpawnerTry::SpawnWave() {
    while (true) {
        // FillWaveList must run before the second test, since at kEndlessWave it is what starts
        // endless mode.
        if (_waveNumber > kEndlessWave) co_return;
        FillWaveList();
        if (_waveNumber == kEndlessWave) co_return;  // endless mode has taken over

        // Releases one enemy per _spawnRate with the banner up. The pass that finds the list empty
        // ends the phase and schedules the hiding of the banner.
        while (canSpawn) {
            SetWaveTextStart(_waveNumber);
            ShowBanner(true);
            if (!_waveSpawnList.empty()) {
                // The upper end is exclusive, so a list of five gives an index from 0 to 4.
                int index = platform::Random::Range(0, int(_waveSpawnList.size()));
                auto* enemy = _waveSpawnList[size_t(index)];
                PlaceAndActivate(enemy);
                _waveSpawnList.erase(_waveSpawnList.begin() + index);
            } else {
                canSpawn = false;
                Invoke(&EnemySpawnerTry::DisableWaveText, "DisableWaveText", kBannerHideDelay);
            }
            co_await WaitSeconds{_spawnRate};
        }

        while (!canSpawn) {
            // A wave is over when both its enemies and the listed bosses are gone, not when the
            // last one has been released.
            if (_waveEnemyList.empty() && spawnedBossList.empty()) {
                ShowBanner(true);
                _waveNumber += 1;
                // canSpawn stays false here; the break alone leaves the loop, without the wait,
                // and the outer loop calls FillWaveList for endless mode.
                if (_waveNumber == kEndlessWave) break;  // build endless mode at once
                // The wait below still runs before the loop ends, so the next wave is filled one
                // kClearCheckInterval after the clear was noticed.
                canSpawn = true;
            }
            co_await WaitSeconds{kClearCheckInterval};
        }
    }
}

// The range of tiers slides upward with the wave. Upper ends are exclusive: wave 4 draws from 2 to
// 4, and wave 8 draws 6 or 7. Other wave numbers give 0, which FillDataBase never uses as a key.
int32_t EnemySpawnerTry::WaveTier() const {
    using platform::Random;
    switch (_waveNumber) {
        case 1: return 1;
        case 2: return Random::Range(1, 3);
        case 3: return Random::Range(1, 4);
        case 4: return Random::Range(2, 5);
        case 5: return Random::Range(3, 6);
        case 6: return Random::Range(4, 7);
        case 7: return Random::Range(5, 8);
        case 8: return Random::Range(6, 8);
        case 9: return 7;
        default: return 0;
    }
}

void EnemySpawnerTry::FillWaveList() {
    _waveEnemyList.clear();
    if (_waveNumber == kEndlessWave) {
        SpawnEnemies();
        if (_waveText) _waveText->text = "ENDLESS\nWAVE";
        Invoke(&EnemySpawnerTry::EndlessWaveText, "EndlessWaveText", kEndlessBannerDelay);
        StopRoutine(_spawnWaveRoutine);
        return;
    }
    if (_waveNumber < 1 || _waveNumber >= kEndlessWave) return;

    // Waves 4, 6 and 8 bring the bosses at index 0, 1 and 2 of waveBossList; -1 means a wave
    // without a boss.
    int boss = _waveNumber == 4 ? 0 : _waveNumber == 6 ? 1 : _waveNumber == 8 ? 2 : -1;
    // This is the number of draws, not a promised size. With a multiplier of 10, wave 3 makes 30
    // draws, and a draw that meets an empty queue adds nobody.
    int32_t count = _waveMultiplier * _waveNumber;
    for (int32_t i = 0; i < count; ++i) {
        auto found = EnemyDataBase.find(WaveTier());
        if (found != EnemyDataBase.end() && !found->second.empty()) {
            auto* enemy = found->second.front();
            // Leaving the queue on selection keeps a later draw in the same wave from listing this
            // enemy twice.
            found->second.pop_front();
            _waveEnemyList.push_back(enemy);
            _waveSpawnList.push_back(enemy);
        }
        // Each step moves the boss; it is activated once, so it enters at the last point.
        if (boss >= 0 && size_t(boss) < waveBossList.size() && waveBossList[size_t(boss)])
            PlaceAndActivate(waveBossList[size_t(boss)]);
    }
}

void EnemySpawnerTry::SetWaveTextStart(int32_t waveIndex) {
    if (_waveText) _waveText->text = "WAVE " + std::to_string(waveIndex) + "\nINCOMING";
}

void EnemySpawnerTry::SetWaveTextEnd(int32_t) {
    if (_waveText) _waveText->text = "WAVE\nCOMPLETED";
}

void EnemySpawnerTry::DisableWaveText() {
    ShowBanner(false);
    // The text is changed while the banner is hidden. When the wave is cleared, SpawnWave shows
    // the banner again and this text is what appears.
    SetWaveTextEnd(_waveNumber);
}

void EnemySpawnerTry::EndlessWaveText() { ShowBanner(false); }

void EnemySpawnerTry::SpawnEnemies() {
    // The delays count from this call, which FillWaveList makes on entering endless mode, so tier
    // 7 joins 60 seconds into it. The tier is copied into the callback because that runs after the
    // loop has finished.
    for (const TierStart& s : kTierStarts)
        ScheduleInvoke(s.name, s.at, [this, tier = s.tier] { StartRoutine(SpawnEnemy(tier)); });
    Invoke(&EnemySpawnerTry::BossSpawner, "BossSpawner", 0);
}

void EnemySpawnerTry::BossSpawner() { StartRoutine(BossSpawn()); }

platform::Routine EnemySpawnerTry::SpawnEnemy(int32_t tier) {
    auto found = EnemyDataBase.find(tier);
    if (found == EnemyDataBase.end()) {
        platform::Log::Error("EnemySpawnerTry: no pool for tier " + std::to_string(tier));
        co_return;
    }
    auto& queue = found->second;
    while (!queue.empty()) {
        // Below the floor the tier idles rather than ends, as waves may have drained it.
        if (queue.size() >= kEndlessMinQueued) {
            auto* enemy = queue.front();
            queue.pop_front();
            PlaceAndActivate(enemy);
        }
        co_await _waitToSpawn;
    }
}

platform::Routine EnemySpawnerTry::BossSpawn() {
    size_t x = 0;
    while (true) {
        // The next boss waits for the list to be empty, and this is tested once per
        // kBossCheckInterval.
        if (spawnedBossList.empty() && x < bossTemplateList.size() && bossTemplateList[x]) {
            platform::Vec2 at = EnemySpawnLocation();
            auto* boss = object().engine().Instantiate(bossTemplateList[x], platform::Vec3{at.x, at.y, 0}, 0);
            if (boss) {
                spawnedBossList.push_back(boss);
                // This component links the boss to the spawner, whose OnMemberGone takes it off
                // spawnedBossList and so lets the next boss in.
                boss->AddComponent<WaveMember>()->spawner = this;
                if (auto* e = boss->GetComponent<Enemies>()) RunEvents::BossSpawn(e->tier);
            }
            ++x;
        }
        co_await WaitSeconds{kBossCheckInterval};
        if (x >= 3) co_return;
    }
}

// Clears the member from both lists, so the caller need not know whether it was a boss. An object
// in neither list changes nothing.
void EnemySpawnerTry::OnMemberGone(platform::SceneObject* member) {
    _waveEnemyList.erase(std::remove(_waveEnemyList.begin(), _waveEnemyList.end(), member), _waveEnemyList.end());
    spawnedBossList.erase(std::remove(spawnedBossList.begin(), spawnedBossList.end(), member), spawnedBossList.end());
}

}  // namespace hexfall
