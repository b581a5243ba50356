#pragma once
// The owned spells panel beside the offer cards: owned base spells with levels, unlocked uniques.
#include <vector>
#include "platform/core/Engine.h"

namespace hexfall {

class AbilityManager;
class OwnedExample;

class OwnedAbilities : public platform::Behaviour {
public:
    std::vector<platform::SceneObject*> _emptyOwnedAbilitiesList;        // second owned spell onwards
    std::vector<platform::SceneObject*> _emptyOwnedUniqueAbilitiesList;  // in unlock order
    platform::SceneObject* _firstSlot = nullptr;                          // the starting spell
    OwnedExample* _ownedExample = nullptr;
    AbilityManager* _abilityManagerRef = nullptr;

    void UpdateFireball();
    void UpdateUniques();
    void Refresh();

    void OnCreate() override;
    void OnActivate() override;
};

}  // namespace hexfall
