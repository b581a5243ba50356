#pragma once
#include <deque>
#include "spells/behaviours/Puddle.h"

namespace hexfall {

// A snow storm on a random spot: quarter-roll ticks that slow,
// icicles falling inside it and a turning swirl. Child 0 holds the icicles, child 1 the swirl.
class Blizzard : public Puddle {
public:
    Blizzard() { slowsOnHit = true; }
    std::deque<platform::SceneObject*> idleIcicles;
    platform::RoutineHandle icicleRoutine;

    void OnCreate() override;
    void OnActivate() override;
    void OnPhysicsStep() override;
    platform::Routine IciclesAnimation();
    void SetAbilityUpgraded();
};


}  // namespace hexfall
