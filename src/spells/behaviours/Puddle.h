#pragma once
// Ground-area spells: placed near the hero, they keep the list of enemies inside their area,
// tick damage on it, can pull it in, and return to their pool after the record's duration.
#include <vector>
#include "spells/behaviours/SpellBehaviour.h"

namespace hexfall {

class Puddle : public SpellBehaviour {
public:
    platform::WaitSeconds damageTick;
    platform::RoutineHandle pullRoutine;
    platform::RoutineHandle AOEDamageRoutine;
    std::vector<platform::SceneObject*> enemies;

    void OnActivate() override;
    void OnContactBegin(platform::Collider2D& other) override;
    void OnContactEnd(platform::Collider2D& other) override;
    void SetDeactive();
    platform::Routine DamageList();
    platform::Routine PullEnemies();

protected:
    // Routines made at activation and started later (the meteor starts its ticks on landing).
    platform::Routine pendingDamage_;
    platform::Routine pendingPull_;
    void StartPendingDamage();
    void StartPendingPull();
    void StopAreaRoutines();
};

}  // namespace hexfall
