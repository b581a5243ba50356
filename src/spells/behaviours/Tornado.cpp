/*
 * Sends the area outwards from the hero in one random direction while the damage routine runs on
 * it. Start, target and level sizes are set before the routines start, because TornadoMove works
 * from the two points.
 */
#include "spells/behaviours/Tornado.h"
#include "game/Player.h"
#include "spells/SpellRecord.h"

namespace hexfall {

void Tornado::OnActivate() {
    Puddle::OnActivate();
    randomLoc = GetRandomLocationTornado();
    platform::Vec3 hero = playerRef ? playerRef->object().position() : platform::Vec3{};
    startPosition = hero.xy() + randomLoc * 2.0f;
    object().SetPosition({startPosition.x, startPosition.y, hero.z});
    targetLocation = hero.xy() + randomLoc * 8.0f;
    SetAbilityUpgraded();
    auto move = TornadoMove();
    auto ticks = DamageList();
    auto pull = PullEnemies();
    tornadoMove = StartRoutine(std::move(move));
    AOEDamageRoutine = StartRoutine(std::move(ticks));
    if (abilityLevel == 5) pullRoutine = StartRoutine(std::move(pull));
}

platform::Routine Tornado::TornadoMove() {
    float time = 0;
    do {
        float u = platform::Clamp01(time * spell->abilitySpeed);
        platform::Vec2 p = startPosition + (targetLocation - startPosition) * u;
        object().SetPosition({p.x, p.y, 0});
        // Time gains 0.3 per second, so the loop lasts about 6.7 seconds; at abilitySpeed 1 the
        // target is reached after 3.3, and the clamp holds the tornado there.
        time += platform::Time::deltaTime() * 0.3f;
        co_await platform::NextFrame{};
    } while (time < 2.0f);
}

// Grows with the level like the other ground spells, so upgrades show.
void Tornado::SetAbilityUpgraded() {
    LevelSizeStep(0.05f);
    LevelCooldownStep();
}

}  // namespace hexfall
