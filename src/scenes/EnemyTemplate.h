#pragma once
// The one builder of enemy and boss templates from their content records, used by the tier
// spawner's part of the scene and by the wave spawner's.
#include <string>
#include "platform/core/Engine.h"
#include "scenes/EnemyContent.h"

namespace hexfall {

// The "Enemy" layer, defined on first use.
int EnemyLayer();

// A template named `name` (the record's name when empty) with sprite, solid body, walk clip and
// the enemy behaviour carrying the record's numbers; `fct` is the floating-number template.
platform::SceneObject* BuildEnemyTemplate(platform::Engine& engine, const EnemyContent::Template& t, bool isBoss,
                                          int layer, platform::SceneObject* fct, const std::string& name = "");

}  // namespace hexfall
