#pragma once
// The run's spell state: owned spells, levels, firing routines, auras under the aura anchor,
// and the unlock of the unique spells.
#include <map>
#include <vector>
#include "platform/core/Routine.h"
#include "platform/core/SceneSingleton.h"
#include "spells/SpellRules.h"

namespace hexfall {

struct SpellRecord;
class SpellPool;
class Player;

// A unique spell unlocks when every spell it needs is at level 5.
struct UniqueRecipe {
    platform::SceneObject* unique = nullptr;
    std::vector<platform::SceneObject*> needs;
};

class SpellManager : public platform::SceneSingleton<SpellManager> {
public:
    static constexpr const char* kObjectName = "AbilityManager";
    // Lists of templates (authored contents).
    std::vector<platform::SceneObject*> baseAbilities;
    std::vector<platform::SceneObject*> allBase;  // every base template, in offer order; stays whole
    std::vector<platform::SceneObject*> uniqueAbilities;  // in recipe order
    std::vector<UniqueRecipe> uniqueRecipes;
    std::vector<platform::SceneObject*> unlockedAbilities;
    std::vector<platform::SceneObject*> abilityCheckList;
    std::vector<platform::SceneObject*> lockedUniquesList;
    std::map<const SpellRecord*, int32_t> abilityLevelData;
    SpellRules rules;
    SpellPool* abilityPoolerRef = nullptr;
    Player* playerRef = nullptr;
    platform::WaitSeconds cooldownWait;
    platform::SceneObject* playerAura = nullptr;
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
    // Checks the recipes that need the upgraded spell (matched by template name).
    void CheckForUniqueAbilities(platform::SceneObject* buttonAbility);
    // Logs "<name> Unlocked" or "<name> Not Unlocked"; an unlocked aura goes under the anchor,
    // any other unique starts firing.
    void CheckRecipe(const UniqueRecipe& recipe);
    bool CheckUnlockedSpellsLevel() const;
    void ResetSkills();
    void ResetAuraSkill(const SpellRecord* buttonSO);
    void TestSkillSpawn();
    void PlaceUnderAnchor(platform::SceneObject* unique);

    void OnCreate() override;
    void OnFirstFrame() override;
};

}  // namespace hexfall
