/*
 * Runs two endless routines on the aura: one swings the scale between InitScale and TargetScale,
 * the other looks twice a second at the push flag and calls PushEnemies while it is set. The
 * physics step turns the object and sets that flag from the current scale, which is how the swing
 * decides when enemies are pushed.
 */
#include "spells/behaviours/SolarAura.h"

namespace hexfall {

void SolarAura::OnActivate() {
    Aura::OnActivate();
    push = false;
    auto scale = ChangeScale();
    auto pushing = Push();
    scaleRoutine = StartRoutine(std::move(scale));
    StartPendingDamage();
    pushRoutine = StartRoutine(std::move(pushing));
}

platform::Routine SolarAura::ChangeScale() {
    while (true) {
        while (upScale) {
            currentScale += dx;
            if (currentScale > TargetScale) {
                currentScale = TargetScale;
                upScale = false;
            }
            object().SetLocalScale({currentScale, currentScale, currentScale});
            const platform::WaitSeconds step{deltaTime};
            co_await step;
        }
        while (!upScale) {
            currentScale -= dx;
            if (currentScale < InitScale) {
                currentScale = InitScale;
                upScale = true;
            }
            object().SetLocalScale({currentScale, currentScale, currentScale});
            const platform::WaitSeconds step{deltaTime};
            co_await step;
        }
    }
}

platform::Routine SolarAura::Push() {
    const platform::WaitSeconds every{0.5f};
    while (true) {
        if (push) PushEnemies();
        co_await every;
    }
}

void SolarAura::OnPhysicsStep() {
    object().Rotate(1.0f);
    // From 0.7 in steps of 0.003, about 90 steps pass before 0.97, so pushing covers only the top
    // tenth of the swing.
    push = object().localScale().x > 0.97f;
}

}  // namespace hexfall
