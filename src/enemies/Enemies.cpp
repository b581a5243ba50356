/*
 * Runs one pooled enemy from spawn to death. OnCreate scales the stats by tier once, OnActivate
 * restores them for each spawn, and OnFrame chases the hero. Contact with the hero's melee
 * collider starts the EnemyAttack routine, while TakeHit takes damage, returns the dead to their
 * tier's pool and deactivates them. The routines share `canAttack`, `isFreeze` and the current
 * speed, which is why OnActivate has to reset them all.
 */
#include "enemies/Enemies.h"
#include "game/GameSounds.h"
#include <cmath>
#include "enemies/EnemySpawner.h"
#include "enemies/FCTPool.h"
#include "enemies/MonstersInRange.h"
#include "game/Player.h"
#include "game/RunEvents.h"
#include "game/TimerController.h"
#include "platform/core/Log.h"
#include "progression/LevelSystem.h"

namespace hexfall {

using platform::WaitSeconds;

void Enemies::OnCreate() {
    _rb = object().GetComponent<platform::Rigidbody2D>();
    _anim = object().GetComponent<platform::Animator>();
    _enemySpriteRenderer = object().GetComponent<platform::SpriteRenderer>();
    _enemySpawnerRef = EnemySpawner::Instance();
    _playerRef = Player::Instance();
    _target = object().engine().FindWithTag("Player");

    // Once per object: pooled copies keep these numbers for every later spawn.
    float f = 1 + _enemyPowerMultiplier * float(tier);
    // With a multiplier of 0.5 and tier 2, `f` is 2 and health, damage and experience double.
    _enemyMaxHealth *= f;
    _enemyDamage *= f;
    // Kept apart from `_enemyDamage` so that OnActivate can work from the scaled base; otherwise
    // the time bonus would pile up with every reuse.
    _enemyStableDamage = _enemyDamage;
    enemyHealth = _enemyMaxHealth;
    _enemyExp *= f;

    if (_rb) _rb->useFullKinematicContacts = true;
}

void Enemies::OnActivate() {
    enemyHealth = _enemyMaxHealth;
    float t = TimerController::Instance()->timeDuration;
    // At a timeDuration of 300 this adds 0.6 to the damage, and the next line adds as much to the
    // speed.
    _enemyDamage = _enemyStableDamage + 0.002f * t;
    _enemyCurrentMoveSpeed = enemyBaseSpeed + 0.002f * t;
    isFreeze = false;
    if (_anim) _anim->SetEnabled(true);
    canAttack = true;
    // Added on top of full health, so `enemyHealth` may exceed `_enemyMaxHealth`: 20 at level 7
    // starts with 27.
    enemyHealth += float(LevelSystem::Instance()->currentLevel);
    if (SlowRoutine) StopRoutine(SlowRoutine);
    if (AttackRoutine) StopRoutine(AttackRoutine);
}

void Enemies::OnFrame() {
    if (!_target || _target->destroyed() || enemyHealth <= 0) return;
    platform::Vec2 me = object().position().xy();
    platform::Vec2 hero = _target->position().xy();
    if (platform::Vec2::Distance(me, hero) > kChaseStopDistance && !isFreeze) {
        platform::Vec2 next = platform::Vec2::MoveTowards(me, hero, _enemyCurrentMoveSpeed * platform::Time::deltaTime());
        object().SetPosition({next.x, next.y, 0});
    }
    // Measured after the move; negative means the hero is to the left. A frozen enemy still turns
    // to face him.
    dist = hero.x - object().position().x;
    if (_enemySpriteRenderer) _enemySpriteRenderer->flipX = dist < 0;
}

void Enemies::OnDeactivate() {
    if (SlowRoutine) StopRoutine(SlowRoutine);
    if (AttackRoutine) StopRoutine(AttackRoutine);
    if (isBoss && _enemySpawnerRef) {
        auto& bosses = _enemySpawnerRef->spawnedBossList;
        for (auto it = bosses.begin(); it != bosses.end(); ++it)
            if (*it == &object()) {
                // The erase invalidates `it`, so the loop must end here.
                bosses.erase(it);
                break;
            }
    }
    MonstersInRange::RemoveFirst(&object());
}

void Enemies::OnContactBegin(platform::Collider2D& other) {
    if (!other.object().CompareTag("MeleeCollider") || enemyHealth <= 0) return;
    AttackRoutine = StartRoutine(EnemyAttack());
}

void Enemies::OnContactEnd(platform::Collider2D& other) {
    if (!other.object().CompareTag("MeleeCollider") || enemyHealth <= 0) return;
    if (AttackRoutine) StopRoutine(AttackRoutine);
}

// Strikes at once, then again after each `_enemyAttackSpeed` seconds, so a larger value means
// slower attacks. Health, target and reach are tested anew after each wait.
platform::Routine Enemies::EnemyAttack() {
    while (true) {
        if (enemyHealth <= 0) co_return;
        if (!_target) co_return;
        // Out of reach: the next attack needs a fresh contact begin.
        if (platform::Vec2::Distance(object().position().xy(), _target->position().xy()) > kAttackReach) co_return;
        // A blocked strike is skipped without ending the loop, so attacks resume by themselves
        // once `canAttack` is true again.
        if (canAttack && _playerRef) {
            _playerRef->PlayerTakeDamage(_enemyDamage, isBoss ? HitSource::Boss(bossIndex) : HitSource::Tier(tier));
            if (_playerRef->_shieldLv5 && _playerRef->_shieldTemplate) {
                // Works on a copy, so the player's own `shieldReturn` keeps its amount. The
                // returned hit can kill this enemy, in which case the health test above stops any
                // further strike.
                Hit back = _playerRef->shieldReturn;
                back.amount = _enemyDamage * 4;
                TakeHit(back);
            }
        }
        co_await WaitSeconds{_enemyAttackSpeed};
    }
}

void Enemies::BlockAttacks(float seconds) {
    StartRoutine(HoldAttacks(seconds));
}

void Enemies::TakeHit(const Hit& hit) {
    if (hit.freezeSeconds > 0) StartRoutine(FreezeSelf(hit.freezeSeconds));
    // Drops the fraction, so 7.8 takes 7 and 0.9 takes nothing; the number shown is the damage
    // dealt.
    float d = std::trunc(hit.amount);
    // Hits on a dead enemy stop here, so it enters the pool and pays its experience only once per
    // life.
    if (enemyHealth > 0) {
        enemyHealth -= d;
        if (enemyHealth <= 0) {
            auto& pools = _enemySpawnerRef->EnemyDataBase;
            // Uses find rather than an index, so an unknown tier is logged instead of silently
            // gaining a pool.
            auto pool = pools.find(tier);
            if (pool != pools.end())
                pool->second.push_back(&object());
            else
                platform::Log::Error("Enemy of a tier without a pool died; it is not reused");
            MonstersInRange::RemoveFirst(&object());
            RunEvents::Death(tier, isBoss);
            GameSounds::PlayThrottled("enemy_death", 0.07f);
            LevelSystem::Instance()->AddExperience(_enemyExp);
            object().SetActive(false);
        }
    }
    // Also reached by the killing blow, after the object has been deactivated.
    if (FCTPre) FCTPool::Instance()->SpawnFCT(&object(), d, hit.numberColor);
    if (hit.slows && enemyHealth > 0) SlowRoutine = StartRoutine(TakeSlow());
}

platform::Routine Enemies::TakeSlow() {
    if (enemyHealth <= 0) co_return;
    // Each slow gives back exactly what it took, so overlapping slows unwind in steps.
    float difference = 0.5f * enemyBaseSpeed;
    // Takes half the base speed, not half the current one: with base 2 and current 2.6, the enemy
    // moves at 1.6 for three seconds.
    _enemyCurrentMoveSpeed -= difference;
    co_await WaitSeconds{3};
    _enemyCurrentMoveSpeed += difference;
}

platform::Routine Enemies::HoldAttacks(float seconds) {
    if (enemyHealth <= 0) co_return;
    canAttack = false;
    co_await WaitSeconds{seconds};
    canAttack = true;
}

platform::Routine Enemies::FreezeSelf(float freezeDuration) {
    if (enemyHealth <= 0) co_return;
    isFreeze = true;
    if (_anim) _anim->SetEnabled(false);
    co_await WaitSeconds{freezeDuration};
    // An enemy that died while frozen is left as it is; OnActivate clears the flag and restarts
    // the animator on its next spawn.
    if (enemyHealth > 0) {
        isFreeze = false;
        if (_anim) _anim->SetEnabled(true);
    }
}

}  // namespace hexfall
