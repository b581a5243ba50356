#include "spells/behaviours/Laser.h"
#include "game/Player.h"

namespace hexfall {

void Laser::OnActivate() {
    Orbit::OnActivate();
    platform::Vec3 hero = playerRef ? playerRef->object().position() : platform::Vec3{};
    object().SetPosition(hero + platform::Vec3{4, 0, 0});
    SetSizeOfSpell();
}

// The beam is 5% longer per level, computed afresh on every activation so restarts do not
// stretch it further.
void Laser::SetSizeOfSpell() {
    if (abilityLevel < 1 || abilityLevel > 7) return;
    localScale = abilityScale;
    localScale.x = abilityScale.x * (1.0f + 0.05f * float(abilityLevel));
    object().SetLocalScale(localScale);
}

}  // namespace hexfall
