/*
 * Circles the hero in a cycle driven by two timers: activation schedules the switch-off up to
 * level 4, and deactivation schedules the switch-on after the cooldown. From level 5 no switch-off
 * is scheduled, so the orbit stays on.
 */
#include "spells/behaviours/FireOrbit.h"
#include "game/Player.h"
#include "spells/SpellRecord.h"

namespace hexfall {

void FireOrbit::OnActivate() {
    Orbit::OnActivate();
    if (abilityLevel <= 4) Invoke(&FireOrbit::SetDeactive, "SetDeactive", spell->abilityDuration);
    SetAbilityUpgraded();
    platform::Vec3 hero = playerRef ? playerRef->object().position() : platform::Vec3{};
    object().SetPosition(hero + platform::Vec3{4, 0, 0});
    object().SetRotation(90.0f);
}

void FireOrbit::OnDeactivate() { Invoke(&FireOrbit::StartTurningAgain, "StartTurningAgain", cooldown); }

void FireOrbit::SetAbilityUpgraded() {
    // Level 4 gives 0.8 for both the cooldown and the turning speed.
    float f = 1.0f - 0.05f * float(abilityLevel);
    changeableCooldown = spell->abilityCooldown * f;
    orbitRotateSpeed = spell->abilitySpeed * f;
}

void FireOrbit::SetDeactive() { object().SetActive(false); }
void FireOrbit::StartTurningAgain() { object().SetActive(true); }

}  // namespace hexfall
