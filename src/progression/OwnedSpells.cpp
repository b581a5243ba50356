/*
 * Copies the spell manager's lists into the panel's slots, matched by position alone. The first
 * owned spell goes to firstSlot, later ones to a list shifted by one, and uniques to a list of
 * their own. Each activation runs a full Refresh, and a change made while the panel is open shows
 * at the next one.
 */
#include "progression/OwnedSpells.h"
#include "progression/OwnedSpellSlot.h"
#include "spells/SpellRecord.h"
#include "spells/SpellManager.h"

namespace hexfall {

using platform::SceneObject;

void OwnedSpells::OnCreate() { abilityManagerRef = SpellManager::Instance(); }

void OwnedSpells::OnActivate() { Refresh(); }

void OwnedSpells::Refresh() {
    if (!abilityManagerRef) abilityManagerRef = SpellManager::Instance();
    UpdateFireball();
    UpdateUniques();
    const auto& owned = abilityManagerRef->unlockedAbilities;
    // The starting spell and the uniques are already drawn, so leaving here skips only the later
    // slots.
    if (owned.size() < 2) return;
    // Slots are never cleared: ownership only grows during a run.
    for (size_t k = 1; k < owned.size(); ++k) {
        // Slot k - 1 takes owned[k]: with four owned spells and two slots, k = 3 stops the loop.
        if (k - 1 >= emptyOwnedAbilitiesList.size()) break;
        SceneObject* slot = emptyOwnedAbilitiesList[k - 1];
        const SpellRecord* record = SpellManager::RecordOf(owned[k]);
        ownedExample = slot ? slot->GetComponent<OwnedSpellSlot>() : nullptr;
        if (!ownedExample || !record) continue;
        ownedExample->ShowSpell(*record, abilityManagerRef->LevelOf(record));
        if (ownedExample->LevelBG) ownedExample->LevelBG->SetActive(true);
    }
}

// Shows whichever spell was learned first, whatever it is. Needs abilityManagerRef set, which
// Refresh ensures.
void OwnedSpells::UpdateFireball() {
    const auto& owned = abilityManagerRef->unlockedAbilities;
    if (owned.empty() || !firstSlot) return;
    const SpellRecord* record = SpellManager::RecordOf(owned.front());
    ownedExample = firstSlot->GetComponent<OwnedSpellSlot>();
    if (ownedExample && record) ownedExample->ShowSpell(*record, abilityManagerRef->LevelOf(record));
}

// Entries of lockedUniquesList count as unlocked here: each one fills a slot and hides its lock.
void OwnedSpells::UpdateUniques() {
    const auto& uniques = abilityManagerRef->lockedUniquesList;
    for (size_t i = 0; i < uniques.size() && i < emptyOwnedUniqueAbilitiesList.size(); ++i) {
        SceneObject* slot = emptyOwnedUniqueAbilitiesList[i];
        const SpellRecord* record = SpellManager::RecordOf(uniques[i]);
        ownedExample = slot ? slot->GetComponent<OwnedSpellSlot>() : nullptr;
        if (ownedExample && ownedExample->skillIcon && record) {
            ownedExample->skillIcon->sprite = record->aSprite;
            ownedExample->skillIcon->color.a = 1;
            if (ownedExample->lockIcon) ownedExample->lockIcon->SetActive(false);
        }
    }
}

}  // namespace hexfall
