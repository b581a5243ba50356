#pragma once
// An enemy, ordinary or boss: chases the hero, attacks through its melee trigger, takes hits,
// can be slowed and frozen, and goes back to its tier pool when it dies.
#include <cstdint>
#include <string>
#include <vector>
#include "game/Hit.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hexfall {

class TimedSpawner;
class Player;

class Enemy : public platform::Behaviour {
public:
    // An attack step farther than this from the hero ends the attack until a new contact.
    static constexpr float kAttackReach = 2.0f;
    // The chase stops this close to the hero.
    static constexpr float kChaseStopDistance = 1.0f;

    // Authored per template.
    int32_t tier = 1;
    float enemyDamage = 5;
    float enemyAttackSpeed = 1;
    float enemyMaxHealth = 48;
    float enemyBaseSpeed = 1;
    float enemyExp = 50;
    bool isBoss = false;
    int32_t bossIndex = -1;  // place in the boss list, for the event log; -1 for ordinary enemies
    platform::SceneObject* numberTemplate = nullptr;  // floating numbers shown while set
    std::string title;  // a boss's name on the boss bar
    std::vector<std::string> walkFrames;  // shown evenly over walkCycle seconds, looping
    float walkCycle = 1;
    // Growth: health, damage and experience × (1 + perTier × tier) once; damage and speed gain
    // these per elapsed second of the run at each spawn.
    float perTier = 0.25f;
    float damagePerSecond = 0.002f;
    float speedPerSecond = 0.002f;

    // State.
    float enemyCurrentMoveSpeed = 0;
    float enemyHealth = 0;
    float startHealth = 0;  // the health it came on with: a full boss bar
    float enemyStableDamage = 0;
    bool isFreeze = false;
    bool canAttack = true;
    // Set when it dies into a tier pool. A boss comes back from there only as an ordinary spawn
    // of its tier: it keeps its own strength, but the tallies, the event log and the recall
    // treat it as one of that tier.
    bool returnedToPool = false;
    float dist = 0;
    platform::RoutineHandle attackRoutine;
    platform::SceneObject* target = nullptr;
    platform::SpriteRenderer* enemySpriteRenderer = nullptr;
    platform::Rigidbody2D* rb = nullptr;
    TimedSpawner* enemySpawnerRef = nullptr;
    Player* playerRef = nullptr;

private:
    int32_t slot_ = -1;  // in the enemy system
public:

    // The enemy on `o`, if any; for hits, which reach thousands of enemies a second.
    static Enemy* Of(const platform::SceneObject& o);

    bool CountsAsBoss() const { return isBoss && !returnedToPool; }

    void TakeHit(const Hit& hit);
    // Attacks wait this long; each hold's end lets it attack again, even while a later one runs.
    void BlockAttacks(float seconds);
    // Stands still with its pose held; each freeze's end thaws it, even while a later one runs.
    void Freeze(float seconds);
    // Half its base speed for 3 s; each slow gives back exactly what it took.
    void TakeSlow();
    int32_t slowsUnderWay() const;
    int32_t walkFrame() const;  // the walk frame shown (index into walkFrames)
    // The ends of the above, when their timers are due (the enemy system calls them).
    void EndSlow();
    void EndFreeze();
    void EndHold();
    platform::Routine EnemyAttack();

    Enemy() { SetSteps(kFrame); }  // no physics or after-frame work: kept out of those loops
    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void OnContactBegin(platform::Collider2D& other) override;
    void OnContactEnd(platform::Collider2D& other) override;
};

}  // namespace hexfall
