#pragma once
// The run's spell state: owned spells, levels, firing routines, auras under the aura anchor,
// and the unlock of the four unique spells.
#include <map>
#include <vector>
#include "platform/core/Routine.h"
#include "platform/core/SceneSingleton.h"

namespace hexfall {

struct SpellRecord;
class SpellPool;
class Player;

class SpellManager : public platform::SceneSingleton<SpellManager> {
public:
    static constexpr const char* kObjectName = "AbilityManager";
    // Lists of templates (authored contents).
    std::vector<platform::SceneObject*> baseAbilities;
    std::vector<platform::SceneObject*> uniqueAbilities;  // 0 Laser Beam, 1 Solar Aura, 2 Dark Hand, 3 Black Hole
    std::vector<platform::SceneObject*> unlockedAbilities;
    std::vector<platform::SceneObject*> abilityCheckList;
    std::vector<platform::SceneObject*> lockedUniquesList;
    std::map<const SpellRecord*, int32_t> abilityLevelData;
    SpellPool* abilityPoolerRef = nullptr;
    Player* playerRef = nullptr;
    platform::WaitSeconds cooldownWait;
    platform::SceneObject* playerAura = nullptr;
    // The twelve base templates by name, for the unique spell checks.
    platform::SceneObject* fireball = nullptr;
    platform::SceneObject* fireOrbit = nullptr;
    platform::SceneObject* meteor = nullptr;
    platform::SceneObject* iceLance = nullptr;
    platform::SceneObject* blizzard = nullptr;
    platform::SceneObject* iceBomb = nullptr;
    platform::SceneObject* earthStomp = nullptr;
    platform::SceneObject* earthquake = nullptr;
    platform::SceneObject* earthShield = nullptr;
    platform::SceneObject* chainLightning = nullptr;
    platform::SceneObject* tornado = nullptr;
    platform::SceneObject* lightningShield = nullptr;
    platform::SceneObject* selectedAbilityObj = nullptr;
    const SpellRecord* selectedAbilitySO = nullptr;
    // Debug runs: levels that replace the records' starting levels once the table is filled.
    std::map<const SpellRecord*, int32_t> startLevels;

    // The record of a template's spell behaviour.
    static const SpellRecord* RecordOf(const platform::SceneObject* spellTemplate);
    int32_t LevelOf(const SpellRecord* record) const;  // 0 when not in the table
    platform::WaitSeconds CooldownWaitOf(const SpellRecord* record) const;

    void StartSpell(platform::SceneObject* spellTemplate);
    void StartFireEnum(const SpellRecord* spell, platform::WaitSeconds cooldownWait);
    platform::Routine StartFiringProjectile(const SpellRecord* spell, platform::WaitSeconds cooldownWait);
    platform::Routine StartFiringNumberProjectile(const SpellRecord* spell, platform::WaitSeconds cooldownWait);
    void CheckForUniqueAbilities(platform::SceneObject* buttonAbility);
    void CheckLaserBeam();
    void CheckSolarAura();
    void CheckDarkHand();
    void CheckBlackHole();
    bool CheckUnlockedSpellsLevel() const;
    void ResetSkills();
    void ResetAuraSkill(const SpellRecord* buttonSO);
    void TestSkillSpawn();
    void PlaceUnderAnchor(platform::SceneObject* unique);

    void OnCreate() override;
    void OnFirstFrame() override;
};

}  // namespace hexfall
