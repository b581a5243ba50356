/*
 * Runs the hero's spells: it tracks their levels, starts them and unlocks uniques. On the first
 * frame it fills the pools, sets the levels and starts the owned spells. An aura becomes one copy
 * under the aura anchor, while other spells get an endless routine that takes copies from the pool
 * once per cooldown. When a spell changes, CheckForUniqueAbilities tests the trio it belongs to,
 * and ResetSkills restarts everything so that new cooldowns apply. Levels live in
 * abilityLevelData, keyed by record address, and the records stay unchanged.
 */
#include "spells/AbilityManager.h"
#include <algorithm>
#include "game/Player.h"
#include "game/RunEvents.h"
#include "enemies/MonstersInRange.h"
#include "platform/core/Log.h"
#include "spells/Ability.h"
#include "spells/AbilityPooler.h"
#include "spells/behaviours/AbilityParent.h"

namespace hexfall {

using platform::Log;
using platform::SceneObject;

// Accepts null, so callers can pass an unset template and test only the result.
const Ability* AbilityManager::RecordOf(const SceneObject* spellTemplate) {
    if (!spellTemplate) return nullptr;
    auto* parent = spellTemplate->GetComponent<AbilityParent>();
    return parent ? parent->abilitySO : nullptr;
}

// A record without an entry, null included, counts as level 0.
int32_t AbilityManager::LevelOf(const Ability* record) const {
    auto it = abilityLevelData.find(record);
    return it == abilityLevelData.end() ? 0 : it->second;
}

// playerCooldown is a fraction: a 4 second cooldown with 0.25 gives a wait of 3 seconds. The
// record must not be null.
platform::WaitSeconds AbilityManager::CooldownWaitOf(const Ability* record) const {
    float reduction = _playerRef ? _playerRef->playerCooldown : 0.0f;
    return platform::WaitSeconds{record->abilityCooldown * (1.0f - reduction)};
}

void AbilityManager::OnCreate() {
    _abilityPoolerRef = AbilityPooler::Instance();
    _playerRef = Player::Instance();
}

void AbilityManager::OnFirstFrame() {
    // Looks both up again, which covers a pooler or player that did not exist yet in OnCreate.
    _abilityPoolerRef = AbilityPooler::Instance();
    _playerRef = Player::Instance();
    if (!_abilityPoolerRef->abilityManagerRef) _abilityPoolerRef->abilityManagerRef = this;
    _abilityPoolerRef->FillPool();
    // A record met a second time keeps its first entry.
    for (auto* list : {&baseAbilities, &uniqueAbilities})
        for (auto* t : *list)
            if (const Ability* r = RecordOf(t)) abilityLevelData.emplace(r, r->abilityLevel);
    // Plain assignment, so a start level replaces the one just taken from the record.
    for (auto& [record, level] : startLevels) abilityLevelData[record] = level;
    if (!startLevels.empty()) {
        // Only now, after the pools were filled from it: spells at 5 leave the offers.
        auto atFive = [&](SceneObject* t) { return LevelOf(RecordOf(t)) >= 5; };
        baseAbilities.erase(std::remove_if(baseAbilities.begin(), baseAbilities.end(), atFive), baseAbilities.end());
        abilityCheckList.erase(std::remove_if(abilityCheckList.begin(), abilityCheckList.end(), atFive), abilityCheckList.end());
    }
    // Owned spells start even at level 5; the trimming above touches only the offer lists.
    for (size_t i = 0; i < unlockedAbilities.size(); ++i) StartSpell(unlockedAbilities[i]);
    TestSkillSpawn();
}

// Does not check whether the spell is running already: a second call adds a second routine or aura
// copy.
void AbilityManager::StartSpell(SceneObject* spellTemplate) {
    const Ability* record = RecordOf(spellTemplate);
    if (!record) return;
    // The member is overwritten at each start, but every routine gets its own copy by value.
    _cooldownWait = CooldownWaitOf(record);
    if (record->abilityType != AbilityType::Aura) {
        StartFireEnum(record, _cooldownWait);
        return;
    }
    // Without an anchor the aura is created at the origin with no parent.
    SceneObject* anchor = _playerAura;
    platform::Vec3 at = anchor ? anchor->position() : platform::Vec3{};
    // Parented before it activates, so it starts out moving with the hero.
    SceneObject* copy = object().engine().Instantiate(spellTemplate, at, 0.0f, anchor);
    if (copy) copy->SetActive(true);
}

void AbilityManager::StartFireEnum(const Ability* abilitySO, platform::WaitSeconds cooldownWait) {
    if (abilitySO->isProNumberIncreases == IsProNumberIncreases::No)
        StartRoutine(StartFiringProjectile(abilitySO, cooldownWait));
    else
        StartRoutine(StartFiringNumberProjectile(abilitySO, cooldownWait));
}

// The first shot is tried at once, then once per wait. The wait is fixed when the routine starts,
// so a later change of playerCooldown needs a restart through ResetSkills.
platform::Routine AbilityManager::StartFiringProjectile(const Ability* abilitySO, platform::WaitSeconds cooldownWait) {
    while (true) {
        // With no monster in range or no free copy the turn is lost, and the next try comes a full
        // cooldown later.
        if (_abilityPoolerRef->HasCopy(abilitySO) && !MonstersInRange::MonsterListInRange.empty())
            _abilityPoolerRef->Take(abilitySO);
        co_await cooldownWait;
    }
}

platform::Routine AbilityManager::StartFiringNumberProjectile(const Ability* abilitySO, platform::WaitSeconds cooldownWait) {
    while (true) {
        if (_abilityPoolerRef->HasCopy(abilitySO) && !MonstersInRange::MonsterListInRange.empty()) {
            // Read anew for each volley, so level-ups count without a restart. Level 3 takes three
            // copies, or two if the pool has only two left.
            int32_t count = LevelOf(abilitySO);
            for (int32_t i = 0; i < count && _abilityPoolerRef->HasCopy(abilitySO); ++i) _abilityPoolerRef->Take(abilitySO);
        }
        co_await cooldownWait;
    }
}

void AbilityManager::CheckForUniqueAbilities(SceneObject* buttonAbility) {
    if (!buttonAbility) return;
    // Compares names, so the button's object need not be the template itself; unset members never
    // match.
    auto named = [&](SceneObject* t) { return t && t->name == buttonAbility->name; };
    if (named(fireOrbit) || named(meteor) || named(chainLightning)) CheckLaserBeam();
    if (named(earthquake) || named(lightningShield) || named(earthStomp)) CheckSolarAura();
    if (named(iceLance) || named(fireball) || named(earthShield)) CheckDarkHand();
    if (named(iceBomb) || named(tornado) || named(blizzard)) CheckBlackHole();
}

namespace {
// An unset template has level 0 and so fails the test.
bool AllAtFive(const AbilityManager& m, std::initializer_list<SceneObject*> group) {
    for (auto* t : group)
        if (m.LevelOf(AbilityManager::RecordOf(t)) != 5) return false;
    return true;
}
}  // namespace

// Starts at the player's position, unlike StartSpell, which uses the anchor's, but is parented to
// the anchor as well.
void AbilityManager::PlaceUnderAnchor(SceneObject* unique) {
    platform::Vec3 at = _playerRef ? _playerRef->object().position() : platform::Vec3{};
    SceneObject* copy = object().engine().Instantiate(unique, at, 0.0f, _playerAura);
    if (copy) copy->SetActive(true);
}

void AbilityManager::CheckLaserBeam() {
    if (!AllAtFive(*this, {fireOrbit, meteor, chainLightning}) || uniqueAbilities.size() < 1) {
        Log::Debug("Laser Beam Not Unlocked");
        return;
    }
    Log::Debug("Laser Beam Unlocked");
    // Uniques are picked by position, so the order of uniqueAbilities decides which spell each
    // trio unlocks; the size test above guards the index.
    SceneObject* unique = uniqueAbilities[0];
    lockedUniquesList.push_back(unique);
    if (const Ability* r = RecordOf(unique)) RunEvents::UniqueUnlocked(r->abilityName);
    PlaceUnderAnchor(unique);
}

void AbilityManager::CheckSolarAura() {
    if (!AllAtFive(*this, {earthquake, lightningShield, earthStomp}) || uniqueAbilities.size() < 2) {
        Log::Debug("Solar Aura Not Unlocked");
        return;
    }
    Log::Debug("Solar Aura Unlocked");
    SceneObject* unique = uniqueAbilities[1];
    // Being in this list is what lets ResetSkills start the unique again later.
    lockedUniquesList.push_back(unique);
    if (const Ability* r = RecordOf(unique)) RunEvents::UniqueUnlocked(r->abilityName);
    PlaceUnderAnchor(unique);
}

void AbilityManager::CheckDarkHand() {
    if (!AllAtFive(*this, {iceLance, fireball, earthShield}) || uniqueAbilities.size() < 3) {
        Log::Debug("Dark Hand Not Unlocked");
        return;
    }
    Log::Debug("Dark Hand Unlocked");
    SceneObject* unique = uniqueAbilities[2];
    lockedUniquesList.push_back(unique);
    if (const Ability* r = RecordOf(unique)) RunEvents::UniqueUnlocked(r->abilityName);
    // This unique fires from the pool, so it gets a routine instead of a copy under the anchor.
    if (const Ability* r = RecordOf(unique)) StartFireEnum(r, CooldownWaitOf(r));
}

// Works like CheckDarkHand, with the fourth unique, so at least four must be listed.
void AbilityManager::CheckBlackHole() {
    if (!AllAtFive(*this, {iceBomb, tornado, blizzard}) || uniqueAbilities.size() < 4) {
        Log::Debug("Black Hole Not Unlocked");
        return;
    }
    Log::Debug("Black Hole Unlocked");
    SceneObject* unique = uniqueAbilities[3];
    lockedUniquesList.push_back(unique);
    if (const Ability* r = RecordOf(unique)) RunEvents::UniqueUnlocked(r->abilityName);
    if (const Ability* r = RecordOf(unique)) StartFireEnum(r, CooldownWaitOf(r));
}

// True while an unlocked spell can still be upgraded; an empty list gives false.
bool AbilityManager::CheckUnlockedSpellsLevel() const {
    for (auto* t : unlockedAbilities)
        if (LevelOf(RecordOf(t)) < 5) return true;
    return false;
}

void AbilityManager::ResetSkills() {
    // Old routines and aura copies must go first, or each spell would run twice after the restart.
    StopAllRoutines();
    if (_playerAura) {
        // Loops over a local copy, so destroying children cannot disturb the iteration.
        auto kids = _playerAura->children();
        for (auto* c : kids) object().engine().Destroy(c);
    }
    auto start = [&](SceneObject* t, const char* line) {
        const Ability* r = RecordOf(t);
        if (!r) return;
        // Computes the wait again, which is how a changed playerCooldown reaches running spells.
        StartSpell(t);
        if (r->abilityType != AbilityType::Aura) Log::Debug(line);
    };
    for (size_t i = 0; i < lockedUniquesList.size(); ++i) start(lockedUniquesList[i], "ResetSkillsUnique");
    for (size_t i = 0; i < unlockedAbilities.size(); ++i) start(unlockedAbilities[i], "ResetSkillsNormal");
}

// Restarts just the copies of one aura under the anchor; spells fired by routines are not touched.
void AbilityManager::ResetAuraSkill(const Ability* buttonSO) {
    if (!_playerAura) return;
    auto kids = _playerAura->children();
    for (auto* c : kids) {
        if (c->destroyed()) continue;
        auto* spell = c->GetComponent<AbilityParent>();
        if (!spell || spell->abilitySO != buttonSO) continue;
        // Switching off and on again makes the copy run its activation step anew.
        c->SetActive(false);
        c->SetActive(true);
        Log::Debug("Skills are resetted");
    }
}

// Starts the uniques that were in the list before the first frame, such as those a debug run
// begins with.
void AbilityManager::TestSkillSpawn() {
    for (size_t i = 0; i < lockedUniquesList.size(); ++i) StartSpell(lockedUniquesList[i]);
}

}  // namespace hexfall
