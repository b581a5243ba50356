/*
 * Runs the player's spells: it fills the level table, starts a firing routine or an aura copy for
 * each owned spell, and unlocks unique spells once their ingredients reach level 5. OnFirstFrame
 * must fill the pools and levels before it starts anything, because the routines take copies from
 * the pool and read levels from the table. StartSpell chooses between aura and firing routine, and
 * ResetSkills uses it again to rebuild everything that is running. Templates are passed around as
 * scene objects, and RecordOf leads from each to the record that keys levels and pools.
 */
#include "spells/SpellManager.h"
#include <algorithm>
#include "game/Player.h"
#include "game/RunEvents.h"
#include "enemies/EnemiesInRange.h"
#include "platform/core/Log.h"
#include "spells/SpellRecord.h"
#include "spells/SpellPool.h"
#include "spells/behaviours/SpellBehaviour.h"

namespace hexfall {

using platform::Log;
using platform::SceneObject;

// Gives null for a null template and for one without a SpellBehaviour. Callers use that to skip
// the entry, or get level 0 from LevelOf.
const SpellRecord* SpellManager::RecordOf(const SceneObject* spellTemplate) {
    if (!spellTemplate) return nullptr;
    auto* parent = spellTemplate->GetComponent<SpellBehaviour>();
    return parent ? parent->spell : nullptr;
}

int32_t SpellManager::LevelOf(const SpellRecord* record) const {
    auto it = abilityLevelData.find(record);
    return it == abilityLevelData.end() ? 0 : it->second;
}

// The reduction is a share of the cooldown: 2 seconds with a playerCooldown of 0.25 gives a wait
// of 1.5 seconds. Without a player the full cooldown applies.
platform::WaitSeconds SpellManager::CooldownWaitOf(const SpellRecord* record) const {
    float reduction = playerRef ? playerRef->playerCooldown : 0.0f;
    return platform::WaitSeconds{record->abilityCooldown * (1.0f - reduction)};
}

void SpellManager::OnCreate() {
    abilityPoolerRef = SpellPool::Instance();
    playerRef = Player::Instance();
}

void SpellManager::OnFirstFrame() {
    // Looked up again, replacing whatever OnCreate found. The pool is used without a null check
    // from here on, so it must exist by now.
    abilityPoolerRef = SpellPool::Instance();
    playerRef = Player::Instance();
    if (!abilityPoolerRef->abilityManagerRef) abilityPoolerRef->abilityManagerRef = this;
    abilityPoolerRef->FillPool();
    // A record met a second time keeps its first entry.
    for (auto* list : {&baseAbilities, &uniqueAbilities})
        for (auto* t : *list)
            if (const SpellRecord* r = RecordOf(t)) abilityLevelData.emplace(r, r->abilityLevel);
    // Assigned rather than emplaced, so a debug level replaces the record's own starting level.
    for (auto& [record, level] : startLevels) abilityLevelData[record] = level;
    if (!startLevels.empty()) {
        // Only now, after the pools were filled from it: spells at 5 leave the offers.
        auto atFive = [&](SceneObject* t) { return LevelOf(RecordOf(t)) >= 5; };
        baseAbilities.erase(std::remove_if(baseAbilities.begin(), baseAbilities.end(), atFive), baseAbilities.end());
        abilityCheckList.erase(std::remove_if(abilityCheckList.begin(), abilityCheckList.end(), atFive), abilityCheckList.end());
    }
    for (size_t i = 0; i < unlockedAbilities.size(); ++i) StartSpell(unlockedAbilities[i]);
    TestSkillSpawn();
}

// A non-aura spell gets an endless firing routine, while an aura becomes one lasting copy under
// the anchor. Calling this twice for the same spell runs it twice, so ResetSkills clears the old
// ones first.
void SpellManager::StartSpell(SceneObject* spellTemplate) {
    const SpellRecord* record = RecordOf(spellTemplate);
    if (!record) return;
    // The member only remembers the wait of the spell started last. Each routine receives its own
    // copy, so starting another spell does not change it.
    cooldownWait = CooldownWaitOf(record);
    if (record->abilityType != AbilityType::Aura) {
        StartFireEnum(record, cooldownWait);
        return;
    }
    SceneObject* anchor = playerAura;
    platform::Vec3 at = anchor ? anchor->position() : platform::Vec3{};
    // Parented before it activates, so it starts out moving with the hero.
    SceneObject* copy = object().engine().Instantiate(spellTemplate, at, 0.0f, anchor);
    if (copy) copy->SetActive(true);
}

void SpellManager::StartFireEnum(const SpellRecord* spell, platform::WaitSeconds cooldownWait) {
    if (spell->isProNumberIncreases == IsProNumberIncreases::No)
        StartRoutine(StartFiringProjectile(spell, cooldownWait));
    else
        StartRoutine(StartFiringNumberProjectile(spell, cooldownWait));
}

// The first shot is tried at once, then one per wait. The wait is fixed when the routine starts,
// so a changed player cooldown takes effect only after a restart such as ResetSkills.
platform::Routine SpellManager::StartFiringProjectile(const SpellRecord* spell, platform::WaitSeconds cooldownWait) {
    while (true) {
        // With no enemy in range or no free copy the shot is skipped, not saved up, and the full
        // wait still follows.
        if (abilityPoolerRef->HasCopy(spell) && !EnemiesInRange::Empty())
            abilityPoolerRef->Take(spell);
        co_await cooldownWait;
    }
}

platform::Routine SpellManager::StartFiringNumberProjectile(const SpellRecord* spell, platform::WaitSeconds cooldownWait) {
    while (true) {
        if (abilityPoolerRef->HasCopy(spell) && !EnemiesInRange::Empty()) {
            // Read on every round, so a level gained takes effect with the next volley. Each Take
            // uses up a copy, hence the repeated check: at level 5 with three copies left, three
            // are fired.
            int32_t count = LevelOf(spell);
            for (int32_t i = 0; i < count && abilityPoolerRef->HasCopy(spell); ++i) abilityPoolerRef->Take(spell);
        }
        co_await cooldownWait;
    }
}

void SpellManager::CheckForUniqueAbilities(SceneObject* buttonAbility) {
    if (!buttonAbility) return;
    for (const UniqueRecipe& recipe : uniqueRecipes) {
        // Names are compared, not pointers, so a different object with the template's name also
        // matches. Recipes that do not need this spell are passed over without a log line.
        bool needed = std::any_of(recipe.needs.begin(), recipe.needs.end(),
                                  [&](SceneObject* t) { return t && t->name == buttonAbility->name; });
        if (needed) CheckRecipe(recipe);
    }
}

void SpellManager::PlaceUnderAnchor(SceneObject* unique) {
    platform::Vec3 at = playerRef ? playerRef->object().position() : platform::Vec3{};
    SceneObject* copy = object().engine().Instantiate(unique, at, 0.0f, playerAura);
    if (copy) copy->SetActive(true);
}

void SpellManager::CheckRecipe(const UniqueRecipe& recipe) {
    const SpellRecord* r = RecordOf(recipe.unique);
    if (!r) return;
    // A needed spell missing from the level table counts as level 0 and keeps the recipe locked.
    bool allAtFive = std::all_of(recipe.needs.begin(), recipe.needs.end(),
                                 [&](SceneObject* t) { return LevelOf(RecordOf(t)) == 5; });
    if (!allAtFive) {
        Log::Debug(r->abilityName + " Not Unlocked");
        return;
    }
    Log::Debug(r->abilityName + " Unlocked");
    // Despite its name, this list holds the uniques that have been unlocked. ResetSkills restarts
    // what is in it, so a unique left out would fall silent after a reset.
    lockedUniquesList.push_back(recipe.unique);
    RunEvents::UniqueUnlocked(r->abilityName);
    if (r->abilityType == AbilityType::Aura) PlaceUnderAnchor(recipe.unique);
    else StartFireEnum(r, CooldownWaitOf(r));
}

// True while at least one owned spell is below level 5, and false when none is owned. A template
// without a record counts as level 0.
bool SpellManager::CheckUnlockedSpellsLevel() const {
    for (auto* t : unlockedAbilities)
        if (LevelOf(RecordOf(t)) < 5) return true;
    return false;
}

// Old routines and aura copies must go before the restart, or each spell would run alongside its
// earlier self. Restarting also works out each cooldown afresh from the player's current
// reduction.
void SpellManager::ResetSkills() {
    StopAllRoutines();
    if (playerAura) {
        auto kids = playerAura->children();
        for (auto* c : kids) object().engine().Destroy(c);
    }
    auto start = [&](SceneObject* t, const char* line) {
        const SpellRecord* r = RecordOf(t);
        if (!r) return;
        StartSpell(t);
        if (r->abilityType != AbilityType::Aura) Log::Debug(line);
    };
    for (size_t i = 0; i < lockedUniquesList.size(); ++i) start(lockedUniquesList[i], "ResetSkillsUnique");
    for (size_t i = 0; i < unlockedAbilities.size(); ++i) start(unlockedAbilities[i], "ResetSkillsNormal");
}

// Switches the matching aura copies off and on, so their activation code runs again without a new
// copy being made. Other auras under the anchor are untouched.
void SpellManager::ResetAuraSkill(const SpellRecord* buttonSO) {
    if (!playerAura) return;
    auto kids = playerAura->children();
    for (auto* c : kids) {
        if (c->destroyed()) continue;
        auto* spell = c->GetComponent<SpellBehaviour>();
        if (!spell || spell->spell != buttonSO) continue;
        c->SetActive(false);
        c->SetActive(true);
        Log::Debug("Skills are resetted");
    }
}

// Starts the uniques already in the list on the first frame; those unlocked later are started by
// CheckRecipe.
void SpellManager::TestSkillSpawn() {
    for (size_t i = 0; i < lockedUniquesList.size(); ++i) StartSpell(lockedUniquesList[i]);
}

}  // namespace hexfall
