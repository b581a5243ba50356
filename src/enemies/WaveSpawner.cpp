/*
 * Runs the numbered waves and then endless mode from one set of tier pools. For each wave
 * SpawnWave has FillWaveList pick the members, releases them one at a time, and sleeps until
 * OnMemberGone reports the field clear. At kEndlessWave that routine ends, and separate routines
 * take over: one per tier on a staggered start, and one for the bosses. Spawn positions come from
 * EnemySpawnLocation, whose random draws are part of the seeded sequence, so adding or reordering
 * calls changes a run.
 */
#include "enemies/WaveSpawner.h"
#include "enemies/TierStart.h"
#include "enemies/TierPools.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "enemies/Enemy.h"
#include "enemies/WaveMember.h"
#include "game/RunEvents.h"
#include "game/Player.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

using platform::WaitSeconds;

namespace {
// Tier, start in seconds counted from the start of endless mode, and call name. Each tier joins
// ten seconds after the one before.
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

void WaveSpawner::OnFirstFrame() {
    // Endless spawning reuses this wait, so a later change of spawnRate affects only the numbered
    // waves, which build theirs anew each time.
    waitToSpawn = WaitSeconds{spawnRate};
    canSpawn = true;
    // The pools must exist before the routine starts, as its first step takes enemies from them.
    FillDataBase();
    spawnWaveRoutine = StartRoutine(SpawnWave());
}

// Added while parked, so it only hears the deactivations after a spawn.
PrepareCopy WaveSpawner::JoinWaves() {
    return [this](platform::SceneObject* enemy) { enemy->AddComponent<WaveMember>()->spawner = this; };
}

void WaveSpawner::FillDataBase() {
    FillMissingTiers(object(), enemyTemplateList, poolNumber, tierPools, poolMade_, [this] { EnemySpawnLocation(); },
                     JoinWaves());
}

void WaveSpawner::FillTier(size_t k) {
    FillOneTier(object(), enemyTemplateList, k, poolNumber, tierPools, poolMade_, JoinWaves());
}

platform::Vec2 WaveSpawner::EnemySpawnLocation() {
    RingDraw d = DrawRingPoint(playerRef ? &playerRef->object() : nullptr, minDistance, maxDistance);
    playerPosition = d.playerPosition;
    distance = d.distance;
    angle = d.angle;
    whereToSpawn = d.whereToSpawn;
    return whereToSpawn;
}

void WaveSpawner::PlaceAndActivate(platform::SceneObject* o) {
    platform::Vec2 at = EnemySpawnLocation();
    // A boss wave places its boss once per member (it enters at the last point): it arrives once.
    bool arrives = !o->activeSelf();
    // Placed before it is activated, so that anything run on activation sees the new position.
    o->SetPosition({at.x, at.y, 0});
    o->SetActive(true);
    if (!arrives) return;
    if (auto* e = o->GetComponent<Enemy>()) e->isBoss ? RunEvents::BossSpawn(e->tier) : RunEvents::Spawn(e->tier);
}

void WaveSpawner::ShowBanner(bool shown) {
    if (waveInfo) waveInfo->SetActive(shown);
}

platform::Routine WaveSpawner::SpawnWave() {
    while (true) {
        if (waveNumber > kEndlessWave) co_return;
        FillWaveList();
        if (waveNumber == kEndlessWave) co_return;  // endless mode has taken over

        while (canSpawn) {
            SetWaveTextStart(waveNumber);
            ShowBanner(true);
            if (!waveSpawnList.empty()) {
                // The upper bound is left out, so the index stays within the list. Picking at
                // random mixes the tiers in the order of arrival.
                int index = platform::Random::Range(0, int(waveSpawnList.size()));
                auto* enemy = waveSpawnList[size_t(index)];
                PlaceAndActivate(enemy);
                waveSpawnList.erase(waveSpawnList.begin() + index);
            } else {
                canSpawn = false;
                Invoke(&WaveSpawner::DisableWaveText, "DisableWaveText", kBannerHideDelay);
            }
            co_await WaitSeconds{spawnRate};
        }

        // The wave is cleared when its last enemy or boss is gone.
        while (!WaveCleared()) co_await waveCleared;
        ShowBanner(true);
        waveNumber += 1;
        // canSpawn is still false here, which does not matter: the next turn of the loop only
        // calls FillWaveList and returns.
        if (waveNumber == kEndlessWave) continue;  // build endless mode at once
        co_await WaitSeconds{kWaveBreak};
        canSpawn = true;
    }
}

// Integer ranges leave out their upper bound: wave 5 draws tier 3, 4 or 5, and wave 8 draws 6 or
// 7. Other wave numbers give 0, which is no tier of the pools, so FillWaveList finds nothing for
// them.
int32_t WaveSpawner::WaveTier() const {
    using platform::Random;
    switch (waveNumber) {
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

void WaveSpawner::FillWaveList() {
    waveEnemyList.clear();
    if (waveNumber == kEndlessWave) {
        SpawnEnemies();
        if (waveText) waveText->text = "ENDLESS\nWAVE";
        Invoke(&WaveSpawner::EndlessWaveText, "EndlessWaveText", kEndlessBannerDelay);
        // This is the routine that is running now, so SpawnWave also returns by itself right after
        // this call.
        StopRoutine(spawnWaveRoutine);
        return;
    }
    if (waveNumber < 1 || waveNumber >= kEndlessWave) return;

    // Waves 4, 6 and 8 bring the bosses at index 0, 1 and 2; -1 means none.
    int boss = waveNumber == 4 ? 0 : waveNumber == 6 ? 1 : waveNumber == 8 ? 2 : -1;
    // A multiplier of 5 asks for 20 members in wave 4. A step that draws an empty pool adds
    // nobody, so the wave can turn out smaller.
    int32_t count = waveMultiplier * waveNumber;
    for (int32_t i = 0; i < count; ++i) {
        auto found = tierPools.find(WaveTier());
        if (found != tierPools.end() && !found->second.empty()) {
            auto* enemy = found->second.front();
            found->second.pop_front();
            // Two lists with different ends: waveSpawnList shrinks as members are released,
            // waveEnemyList as they are deactivated.
            waveEnemyList.push_back(enemy);
            waveSpawnList.push_back(enemy);
        }
        // Each step moves the boss; it is activated once, so it enters at the last point.
        if (boss >= 0 && size_t(boss) < waveBossList.size() && waveBossList[size_t(boss)])
            PlaceAndActivate(waveBossList[size_t(boss)]);
    }
}

void WaveSpawner::SetWaveTextStart(int32_t waveIndex) {
    if (waveText) waveText->text = "WAVE " + std::to_string(waveIndex) + "\nINCOMING";
}

void WaveSpawner::SetWaveTextEnd(int32_t) {
    if (waveText) waveText->text = "WAVE\nCOMPLETED";
}

void WaveSpawner::DisableWaveText() {
    // Hidden before the text changes, so the completed message is not seen until SpawnWave shows
    // the banner again.
    ShowBanner(false);
    SetWaveTextEnd(waveNumber);
}

void WaveSpawner::EndlessWaveText() { ShowBanner(false); }

void WaveSpawner::SpawnEnemies() {
    for (const TierStart& s : kTierStarts)
        ScheduleInvoke(s.name, s.at, [this, tier = s.tier] { StartRoutine(SpawnEnemy(tier)); });
    Invoke(&WaveSpawner::BossSpawner, "BossSpawner", 0);
}

void WaveSpawner::BossSpawner() { StartRoutine(BossSpawn()); }

platform::Routine WaveSpawner::SpawnEnemy(int32_t tier) {
    auto found = tierPools.find(tier);
    if (found == tierPools.end()) {
        platform::Log::Error("EnemySpawnerTry: no pool for tier " + std::to_string(tier));
        co_return;
    }
    // Held across the waits below. Map entries do not move when others are added, but erasing this
    // tier's entry would leave the reference dangling.
    auto& queue = found->second;
    while (!queue.empty()) {
        // Below the floor the tier idles rather than ends, as waves may have drained it.
        if (queue.size() >= kEndlessMinQueued) {
            auto* enemy = queue.front();
            queue.pop_front();
            PlaceAndActivate(enemy);
        }
        co_await waitToSpawn;
    }
}

platform::Routine WaveSpawner::BossSpawn() {
    size_t x = 0;
    while (true) {
        // One boss at a time: the next comes only after OnMemberGone has emptied spawnedBossList,
        // and is noticed at the next check.
        if (spawnedBossList.empty() && x < bossTemplateList.size() && bossTemplateList[x]) {
            platform::Vec2 at = EnemySpawnLocation();
            auto* boss = object().engine().Instantiate(bossTemplateList[x], platform::Vec3{at.x, at.y, 0}, 0);
            if (boss) {
                spawnedBossList.push_back(boss);
                boss->AddComponent<WaveMember>()->spawner = this;
                if (auto* e = boss->GetComponent<Enemy>()) RunEvents::BossSpawn(e->tier);
            }
            // Advances even when the copy failed, so a boss that cannot be made is skipped, not
            // retried.
            ++x;
        }
        co_await WaitSeconds{kBossCheckInterval};
        if (x >= 3) co_return;
    }
}

void WaveSpawner::OnMemberGone(platform::SceneObject* member) {
    // A member is looked for in both lists, and one that is in neither changes nothing. Both are
    // updated before the check, so SpawnWave wakes to the final state.
    waveEnemyList.erase(std::remove(waveEnemyList.begin(), waveEnemyList.end(), member), waveEnemyList.end());
    spawnedBossList.erase(std::remove(spawnedBossList.begin(), spawnedBossList.end(), member), spawnedBossList.end());
    if (WaveCleared()) waveCleared.Fire();
}

}  // namespace hexfall
