/*
 * Copies the ability manager's lists into the panel's slots each time the panel is activated. The
 * first owned spell goes to its own slot, later ones to a list of slots, and uniques to a second
 * list. The methods share _ownedExample as a scratch pointer, so it holds just the last slot
 * looked up.
 */
#include "progression/OwnedAbilities.h"
#include "progression/OwnedExample.h"
#include "spells/Ability.h"
#include "spells/AbilityManager.h"

namespace hexfall {

using platform::SceneObject;

void OwnedAbilities::OnCreate() { _abilityManagerRef = AbilityManager::Instance(); }

void OwnedAbilities::OnActivate() { Refresh(); }

void OwnedAbilities::Refresh() {
    // Looks the manager up again in case OnCreate got null; the update methods below dereference
    // it unchecked.
    if (!_abilityManagerRef) _abilityManagerRef = AbilityManager::Instance();
    UpdateFireball();
    UpdateUniques();
    const auto& owned = _abilityManagerRef->unlockedAbilities;
    // The first spell and the uniques are already drawn, so a single owned spell leaves nothing
    // more to do.
    if (owned.size() < 2) return;
    // Slots are never cleared: ownership only grows during a run.
    for (size_t k = 1; k < owned.size(); ++k) {
        // Slots run one behind the spells: owned[1] goes to slot 0. Spells beyond the last slot
        // are not shown.
        if (k - 1 >= _emptyOwnedAbilitiesList.size()) break;
        SceneObject* slot = _emptyOwnedAbilitiesList[k - 1];
        const Ability* record = AbilityManager::RecordOf(owned[k]);
        _ownedExample = slot ? slot->GetComponent<OwnedExample>() : nullptr;
        if (!_ownedExample || !record) continue;
        _ownedExample->ShowSpell(*record, _abilityManagerRef->LevelOf(record));
        if (_ownedExample->LevelBG) _ownedExample->LevelBG->SetActive(true);
    }
}

void OwnedAbilities::UpdateFireball() {
    const auto& owned = _abilityManagerRef->unlockedAbilities;
    if (owned.empty() || !_firstSlot) return;
    const Ability* record = AbilityManager::RecordOf(owned.front());
    _ownedExample = _firstSlot->GetComponent<OwnedExample>();
    if (_ownedExample && record) _ownedExample->ShowSpell(*record, _abilityManagerRef->LevelOf(record));
}

void OwnedAbilities::UpdateUniques() {
    const auto& uniques = _abilityManagerRef->lockedUniquesList;
    // Stops at the shorter of the two lists.
    for (size_t i = 0; i < uniques.size() && i < _emptyOwnedUniqueAbilitiesList.size(); ++i) {
        SceneObject* slot = _emptyOwnedUniqueAbilitiesList[i];
        const Ability* record = AbilityManager::RecordOf(uniques[i]);
        _ownedExample = slot ? slot->GetComponent<OwnedExample>() : nullptr;
        if (_ownedExample && _ownedExample->skillIcon && record) {
            _ownedExample->skillIcon->sprite = record->aSprite;
            _ownedExample->skillIcon->color.a = 1;
        }
    }
}

}  // namespace hexfall
