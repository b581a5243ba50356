// Stand-in for the tier spawner until the enemies branch lands: the ring point and the
// schedule switch that the wave mode relies on; the tier schedule itself lives there.
#include <cmath>
#include "enemies/EnemySpawner.h"
#include "game/Player.h"
#include "platform/core/Random.h"

namespace hexfall {

void EnemySpawner::OnFirstFrame() {
    FillDataBase();
    if (scheduleSpawns) SpawnEnemies();
}

void EnemySpawner::FillDataBase() {
    for (size_t k = 0; k < enemyTemplateList.size(); ++k) EnemyDataBase[int32_t(k + 1)];
}

void EnemySpawner::SpawnEnemies() {}

platform::Vec2 EnemySpawner::EnemySpawnLocation() {
    platform::SceneObject* centre = _playerRef ? &_playerRef->object() : nullptr;
    _playerPosition = centre ? centre->position().xy() : platform::Vec2{};
    _distance = platform::Random::Range(_minDistance, _maxDistance);
    _angle = platform::Random::Range(-platform::kPi, platform::kPi);
    _whereToSpawn = _playerPosition + platform::Vec2{std::cos(_angle), std::sin(_angle)} * _distance;
    return _whereToSpawn;
}

}  // namespace hexfall
