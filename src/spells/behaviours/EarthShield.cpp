/*
 * Sets the hero's defense from the level, 0.15 at level 3, within levels 1 to 8.
 */
#include "spells/behaviours/EarthShield.h"
#include "game/Player.h"

namespace hexfall {

void EarthShield::OnActivate() {
    Aura::OnActivate();
    if (playerRef && abilityLevel >= 1 && abilityLevel <= 8) playerRef->playerDefense = 0.05f * float(abilityLevel);
}

}  // namespace hexfall
