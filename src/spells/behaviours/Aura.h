#pragma once
// Spells that surround the hero, placed under the aura anchor: a contact list, a damage tick
// and an outward push.
#include <vector>
#include "spells/behaviours/SpellBehaviour.h"

namespace hexfall {

class Aura : public SpellBehaviour {
public:
    std::vector<platform::SceneObject*> enemies;
    platform::WaitSeconds damageTick;
    platform::RoutineHandle damageRoutine;
    uint32_t enemyLayer = 0;
    float cooldown = 0;

    void OnActivate() override;
    void OnContactBegin(platform::Collider2D& other) override;
    void OnContactEnd(platform::Collider2D& other) override;
    platform::Routine DamageList();
    void PushEnemies();

protected:
    platform::Routine pendingDamage_;  // made on each activation; members start it or not
    void StartPendingDamage();
};

}  // namespace hexfall
