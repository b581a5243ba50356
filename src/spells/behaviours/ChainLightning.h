#pragma once
#include <vector>
#include "spells/behaviours/SpellBehaviour.h"

namespace hexfall {

// Strikes the enemy nearest the hero and bounces to the next nearest ones, 3 to 5 in all.
// The object's children are the bolt segments.
class ChainLightning : public SpellBehaviour {
public:
    std::vector<platform::SceneObject*> chainLightingList;
    std::vector<platform::SceneObject*> targetList;
    int32_t maxBounce = 3;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OrderMonstersByDistance();
    void SetMaxBounce();
    void ResetSkill();
    void SetDeactive();
};

}  // namespace hexfall
