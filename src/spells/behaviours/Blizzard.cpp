/*
 * Runs a storm area that deals periodic damage while icicles drop inside it. Activation starts two
 * endless routines side by side, one for the damage and one for the icicles. Idle icicles wait in
 * a queue: the animation routine takes from its front, and an icicle joins the back again when its
 * fall ends.
 */
#include "spells/behaviours/Blizzard.h"
#include "platform/core/Random.h"

namespace hexfall {

void Blizzard::OnCreate() {
    SpellBehaviour::OnCreate();
    if (object().childCount() == 0) return;
    auto kids = object().GetChild(0)->children();
    for (auto* icicle : kids) {
        idleIcicles.push_back(icicle);
        icicle->SetActive(false);
    }
}

void Blizzard::OnActivate() {
    Puddle::OnActivate();
    SetAbilityUpgraded();
    AOEDamageRoutine = StartRoutine(DamageList());
    icicleRoutine = StartRoutine(IciclesAnimation());
}

void Blizzard::OnPhysicsStep() {
    if (object().childCount() > 1) object().GetChild(1)->Rotate(1.0f);
}

platform::Routine Blizzard::IciclesAnimation() {
    while (true) {
        // With an empty queue nothing drops this round; the wait below still runs, so the loop
        // yields instead of spinning.
        if (!idleIcicles.empty()) {
            platform::SceneObject* icicle = idleIcicles.front();
            idleIcicles.pop_front();
            float x = platform::Random::Range(0.6f, 4.2f);
            float y = platform::Random::Range(5.5f, 7.5f);
            icicle->SetLocalPosition({x, y, 0});
            icicle->SetActive(true);
        }
        const platform::WaitSeconds gap{platform::Random::Range(0.1f, 0.2f)};
        co_await gap;
    }
}

void Blizzard::SetAbilityUpgraded() {
    LevelSizeStep(0.05f);
    LevelCooldownStep();
}


}  // namespace hexfall
