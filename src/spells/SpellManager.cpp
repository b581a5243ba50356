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

const SpellRecord* SpellManager::RecordOf(const SceneObject* spellTemplate) {
    if (!spellTemplate) return nullptr;
    auto* parent = spellTemplate->GetComponent<SpellBehaviour>();
    return parent ? parent->spell : nullptr;
}

int32_t SpellManager::LevelOf(const SpellRecord* record) const {
    auto it = abilityLevelData.find(record);
    return it == abilityLevelData.end() ? 0 : it->second;
}

platform::WaitSeconds SpellManager::CooldownWaitOf(const SpellRecord* record) const {
    float reduction = playerRef ? playerRef->playerCooldown : 0.0f;
    return platform::WaitSeconds{record->abilityCooldown * (1.0f - reduction)};
}

void SpellManager::OnCreate() {
    abilityPoolerRef = SpellPool::Instance();
    playerRef = Player::Instance();
}

void SpellManager::OnFirstFrame() {
    abilityPoolerRef = SpellPool::Instance();
    playerRef = Player::Instance();
    if (!abilityPoolerRef->abilityManagerRef) abilityPoolerRef->abilityManagerRef = this;
    abilityPoolerRef->FillPool();
    // A record met a second time keeps its first entry.
    for (auto* list : {&baseAbilities, &uniqueAbilities})
        for (auto* t : *list)
            if (const SpellRecord* r = RecordOf(t)) abilityLevelData.emplace(r, r->abilityLevel);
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

void SpellManager::StartSpell(SceneObject* spellTemplate) {
    const SpellRecord* record = RecordOf(spellTemplate);
    if (!record) return;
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

platform::Routine SpellManager::StartFiringProjectile(const SpellRecord* spell, platform::WaitSeconds cooldownWait) {
    while (true) {
        if (abilityPoolerRef->HasCopy(spell) && !EnemiesInRange::inRange.empty())
            abilityPoolerRef->Take(spell);
        co_await cooldownWait;
    }
}

platform::Routine SpellManager::StartFiringNumberProjectile(const SpellRecord* spell, platform::WaitSeconds cooldownWait) {
    while (true) {
        if (abilityPoolerRef->HasCopy(spell) && !EnemiesInRange::inRange.empty()) {
            int32_t count = LevelOf(spell);
            for (int32_t i = 0; i < count && abilityPoolerRef->HasCopy(spell); ++i) abilityPoolerRef->Take(spell);
        }
        co_await cooldownWait;
    }
}

void SpellManager::CheckForUniqueAbilities(SceneObject* buttonAbility) {
    if (!buttonAbility) return;
    auto named = [&](SceneObject* t) { return t && t->name == buttonAbility->name; };
    if (named(fireOrbit) || named(meteor) || named(chainLightning)) CheckLaserBeam();
    if (named(earthquake) || named(lightningShield) || named(earthStomp)) CheckSolarAura();
    if (named(iceLance) || named(fireball) || named(earthShield)) CheckDarkHand();
    if (named(iceBomb) || named(tornado) || named(blizzard)) CheckBlackHole();
}

namespace {
bool AllAtFive(const SpellManager& m, std::initializer_list<SceneObject*> group) {
    for (auto* t : group)
        if (m.LevelOf(SpellManager::RecordOf(t)) != 5) return false;
    return true;
}
}  // namespace

void SpellManager::PlaceUnderAnchor(SceneObject* unique) {
    platform::Vec3 at = playerRef ? playerRef->object().position() : platform::Vec3{};
    SceneObject* copy = object().engine().Instantiate(unique, at, 0.0f, playerAura);
    if (copy) copy->SetActive(true);
}

void SpellManager::CheckLaserBeam() {
    if (!AllAtFive(*this, {fireOrbit, meteor, chainLightning}) || uniqueAbilities.size() < 1) {
        Log::Debug("Laser Beam Not Unlocked");
        return;
    }
    Log::Debug("Laser Beam Unlocked");
    SceneObject* unique = uniqueAbilities[0];
    lockedUniquesList.push_back(unique);
    if (const SpellRecord* r = RecordOf(unique)) RunEvents::UniqueUnlocked(r->abilityName);
    PlaceUnderAnchor(unique);
}

void SpellManager::CheckSolarAura() {
    if (!AllAtFive(*this, {earthquake, lightningShield, earthStomp}) || uniqueAbilities.size() < 2) {
        Log::Debug("Solar Aura Not Unlocked");
        return;
    }
    Log::Debug("Solar Aura Unlocked");
    SceneObject* unique = uniqueAbilities[1];
    lockedUniquesList.push_back(unique);
    if (const SpellRecord* r = RecordOf(unique)) RunEvents::UniqueUnlocked(r->abilityName);
    PlaceUnderAnchor(unique);
}

void SpellManager::CheckDarkHand() {
    if (!AllAtFive(*this, {iceLance, fireball, earthShield}) || uniqueAbilities.size() < 3) {
        Log::Debug("Dark Hand Not Unlocked");
        return;
    }
    Log::Debug("Dark Hand Unlocked");
    SceneObject* unique = uniqueAbilities[2];
    lockedUniquesList.push_back(unique);
    if (const SpellRecord* r = RecordOf(unique)) RunEvents::UniqueUnlocked(r->abilityName);
    if (const SpellRecord* r = RecordOf(unique)) StartFireEnum(r, CooldownWaitOf(r));
}

void SpellManager::CheckBlackHole() {
    if (!AllAtFive(*this, {iceBomb, tornado, blizzard}) || uniqueAbilities.size() < 4) {
        Log::Debug("Black Hole Not Unlocked");
        return;
    }
    Log::Debug("Black Hole Unlocked");
    SceneObject* unique = uniqueAbilities[3];
    lockedUniquesList.push_back(unique);
    if (const SpellRecord* r = RecordOf(unique)) RunEvents::UniqueUnlocked(r->abilityName);
    if (const SpellRecord* r = RecordOf(unique)) StartFireEnum(r, CooldownWaitOf(r));
}

bool SpellManager::CheckUnlockedSpellsLevel() const {
    for (auto* t : unlockedAbilities)
        if (LevelOf(RecordOf(t)) < 5) return true;
    return false;
}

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

void SpellManager::TestSkillSpawn() {
    for (size_t i = 0; i < lockedUniquesList.size(); ++i) StartSpell(lockedUniquesList[i]);
}

}  // namespace hexfall
