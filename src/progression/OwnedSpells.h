#pragma once
// The owned spells panel beside the offer cards: owned base spells with levels, unlocked uniques.
#include <vector>
#include "platform/core/Engine.h"

namespace hexfall {

class SpellManager;
class OwnedSpellSlot;

class OwnedSpells : public platform::Behaviour {
public:
    std::vector<platform::SceneObject*> emptyOwnedAbilitiesList;        // second owned spell onwards
    std::vector<platform::SceneObject*> emptyOwnedUniqueAbilitiesList;  // in unlock order
    platform::SceneObject* firstSlot = nullptr;                          // the starting spell
    OwnedSpellSlot* ownedExample = nullptr;
    SpellManager* abilityManagerRef = nullptr;

    void UpdateFireball();
    void UpdateUniques();
    void Refresh();

    void OnCreate() override;
    void OnActivate() override;
};

}  // namespace hexfall
