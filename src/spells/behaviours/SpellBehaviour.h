#pragma once
// The base of every spell behaviour: its record and level, the damage roll, random spots.
#include "game/Hit.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"

namespace hexfall {

struct SpellRecord;
struct SpellRules;
class Player;
class SaveManager;
class SpellBook;
class SpellPool;
class SpellManager;
class SpellSoundPool;
class Enemy;

class SpellBehaviour : public platform::Behaviour {
public:
    Player* playerRef = nullptr;
    SaveManager* saveManagerRef = nullptr;
    SpellBook* spellBookRef = nullptr;
    SpellPool* abilityPoolerRef = nullptr;
    SpellManager* abilityManagerRef = nullptr;
    SpellSoundPool* audioManagerRef = nullptr;
    platform::Collider2D* playerCollider = nullptr;
    platform::Vec3 abilityScale{1, 1, 1};
    int32_t abilityLevel = 0;
    float changeableCooldown = 0;
    float changeableScale = 0;
    const SpellRecord* spell = nullptr;  // authored
    uint32_t enemyLayer = 0;
    bool isCopy = false;
    bool slowsOnHit = false;  // the storm's hits slow

    void OnCreate() override;
    void OnActivate() override;
    void OnFirstFrame() override;
    virtual float CalculateDamage();
    Hit MakeHit(float amount) const;  // in the record's number colour
    platform::Vec2 GetRandomLocation();
    platform::Vec2 GetRandomLocationTornado();

    // Shared steps of the families.
    void PlaySpellSound();
    void ReturnToPool();                    // append to the record's spell pool, then deactivate
    void LevelSizeStep(float k);            // scale = abilityScale × (1 + k × level)
    void LevelCooldownStep();               // changeableCooldown = cooldown × (1 − cooldown step × level)
    float SelfCooldown() const;             // cooldown × (1 − playerCooldown)
    const SpellRules& Rules() const;        // the run's, from the spell manager
    static Enemy* EnemyOf(platform::Collider2D& other);  // the enemy of an enemy contact, else none
};

}  // namespace hexfall
