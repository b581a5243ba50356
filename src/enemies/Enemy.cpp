/*
 * Runs an enemy's life from creation through repeated pooled spawns. Creation scales its base
 * numbers once and joins the enemy system, whose slot then carries its walk animation and effect
 * timers; each activation derives fresh health, damage and speed from those bases. While active it
 * chases the hero every frame, and a contact-started routine deals the damage. Hits lower its
 * health until the killing one files it in its tier's pool and deactivates it, which ends the
 * attack and clears its list entries.
 */
#include "enemies/Enemy.h"
#include <algorithm>
#include "game/GameSounds.h"
#include "game/HeroLevel.h"
#include <cmath>
#include "enemies/TimedSpawner.h"
#include "enemies/FloatingNumberPool.h"
#include "enemies/EnemiesInRange.h"
#include "enemies/EnemySystem.h"
#include "game/Player.h"
#include "game/RunEvents.h"
#include "game/RunStats.h"
#include "game/TimerController.h"
#include "platform/core/Log.h"

namespace hexfall {

using platform::WaitSeconds;

void Enemy::OnCreate() {
    rb = object().GetComponent<platform::Rigidbody2D>();
    enemySpriteRenderer = object().GetComponent<platform::SpriteRenderer>();
    enemySpawnerRef = TimedSpawner::Instance();
    playerRef = Player::Instance();
    target = object().engine().FindWithTag("Player");

    // Once per object: pooled copies keep these numbers for every later spawn.
    float f = 1 + perTier * float(tier);
    // With the default perTier of 0.25, tier 2 gives a factor of 1.5, so 48 health becomes 72.
    enemyMaxHealth *= f;
    enemyDamage *= f;
    // Keeps the scaled damage apart from enemyDamage, which each activation overwrites with the
    // time bonus added.
    enemyStableDamage = enemyDamage;
    enemyHealth = enemyMaxHealth;
    enemyExp *= f;

    if (rb) rb->useFullKinematicContacts = true;
    slot_ = EnemySystem::Instance()->Join(*this, walkFrames, walkCycle);
}

Enemy* Enemy::Of(const platform::SceneObject& o) {
    auto* system = EnemySystem::Registered();
    return system ? system->EnemyOf(o) : nullptr;
}

void Enemy::OnDestroyed() {
    if (auto* system = EnemySystem::Registered(); system && slot_ >= 0) system->Leave(slot_);
    // A negative slot makes later effect calls return early and the walk queries give their
    // defaults.
    slot_ = -1;
}

void Enemy::OnActivate() {
    enemyHealth = enemyMaxHealth;
    float t = TimerController::Instance()->timeDuration;
    // Computed from the stable value, not the last spawn's, so reuse doesn't compound the growth:
    // at 300 seconds the default rate adds 0.6, however often this enemy has spawned.
    enemyDamage = enemyStableDamage + damagePerSecond * t;
    enemyCurrentMoveSpeed = enemyBaseSpeed + speedPerSecond * t;
    isFreeze = false;
    canAttack = true;
    enemyHealth += float(HeroLevel::Level());
    // Taken after the hero's level is added, so the boss bar starts exactly full.
    startHealth = enemyHealth;
    if (attackRoutine) StopRoutine(attackRoutine);
    if (auto* system = EnemySystem::Registered(); system && slot_ >= 0) system->Activate(slot_);
}

void Enemy::OnFrame() {
    if (!target || target->destroyed() || enemyHealth <= 0) return;
    platform::Vec2 me = object().position().xy();
    platform::Vec2 hero = target->position().xy();
    float away = platform::Vec2::Distance(me, hero);
    // An ordinary enemy left too far behind is moved to a new spawn location instead of walking
    // back, and skips this frame's chase. A recall distance of zero or less turns this off, and a
    // boss is exempt until it has been through the pool.
    if (!CountsAsBoss() && enemySpawnerRef && enemySpawnerRef->recallDistance > 0 && away > enemySpawnerRef->recallDistance) {
        platform::Vec2 at = enemySpawnerRef->EnemySpawnLocation();
        object().SetPosition({at.x, at.y, 0});
        return;
    }
    if (away > kChaseStopDistance && !isFreeze) {
        platform::Vec2 next = platform::Vec2::MoveTowards(me, hero, enemyCurrentMoveSpeed * platform::Time::deltaTime());
        object().SetPosition({next.x, next.y, 0});
    }
    // Read after the move, so the sign fits the new position; negative means the hero is to the
    // left, and the sprite is flipped.
    dist = hero.x - object().position().x;
    if (enemySpriteRenderer) enemySpriteRenderer->flipX = dist < 0;
}

void Enemy::OnDeactivate() {
    if (attackRoutine) StopRoutine(attackRoutine);
    if (auto* system = EnemySystem::Registered(); system && slot_ >= 0) system->Deactivate(slot_);
    if (isBoss && enemySpawnerRef) {
        auto& bosses = enemySpawnerRef->spawnedBossList;
        for (auto it = bosses.begin(); it != bosses.end(); ++it)
            if (*it == &object()) {
                bosses.erase(it);
                break;
            }
    }
    EnemiesInRange::RemoveFirst(&object());
}

void Enemy::OnContactBegin(platform::Collider2D& other) {
    if (!other.object().CompareTag("MeleeCollider") || enemyHealth <= 0) return;
    attackRoutine = StartRoutine(EnemyAttack());
}

void Enemy::OnContactEnd(platform::Collider2D& other) {
    if (!other.object().CompareTag("MeleeCollider") || enemyHealth <= 0) return;
    if (attackRoutine) StopRoutine(attackRoutine);
}

// The first attack comes at once on contact, then one every enemyAttackSpeed seconds. Health,
// target and reach are tested again after each wait, because they can change meanwhile. A blocked
// attack is skipped without ending the loop, so attacks resume at a later step once the hold is
// over.
platform::Routine Enemy::EnemyAttack() {
    while (true) {
        if (enemyHealth <= 0) co_return;
        if (!target) co_return;
        // Out of reach: the next attack needs a fresh contact begin.
        if (platform::Vec2::Distance(object().position().xy(), target->position().xy()) > kAttackReach) co_return;
        if (canAttack && playerRef) {
            playerRef->PlayerTakeDamage(enemyDamage, CountsAsBoss() ? HitSource::Boss(bossIndex) : HitSource::Tier(tier));
            if (playerRef->shieldLv5 && playerRef->shieldTemplate) {
                Hit back = playerRef->shieldReturn;
                // The shield returns four times this enemy's current damage: 5 dealt sends 20 back
                // through the ordinary hit path, which can kill it.
                back.amount = enemyDamage * 4;
                TakeHit(back);
            }
        }
        co_await WaitSeconds{enemyAttackSpeed};
    }
}

void Enemy::TakeHit(const Hit& hit) {
    if (hit.freezeSeconds > 0) Freeze(hit.freezeSeconds);
    // Fractions are dropped before both the damage and the shown number: 7.9 counts as 7.
    float d = std::trunc(hit.amount);
    if (enemyHealth > 0) {
        // Only the health it had counts: an overkill deals nothing more.
        RunStats::Damage(hit.spell, hit.spellName, std::min(d, enemyHealth));
        enemyHealth -= d;
        if (enemyHealth <= 0) {
            auto& pools = enemySpawnerRef->tierPools;
            auto pool = pools.find(tier);
            // Read before returnedToPool is set below; afterwards a boss's own death would be
            // tallied as an ordinary one.
            const bool boss = CountsAsBoss();
            if (pool != pools.end()) {
                pool->second.push_back(&object());
                returnedToPool = true;
            } else {
                platform::Log::Error("Enemy of a tier without a pool died; it is not reused");
            }
            EnemiesInRange::RemoveFirst(&object());
            RunEvents::Death(tier, boss);
            RunStats::Kill(boss);
            GameSounds::PlayThrottled("enemy_death", 0.07f);
            HeroLevel::AddExperience(enemyExp);
            // Comes last, once the pool and tallies are settled, since deactivation runs the
            // cleanup in OnDeactivate. Health is already at or below zero, so further hits can't
            // count this death twice.
            object().SetActive(false);
        }
    }
    if (numberTemplate) FloatingNumberPool::Instance()->ShowHit(&object(), d, hit.numberColor);
    // Tested after the damage, so a killing hit starts no slow.
    if (hit.slows && enemyHealth > 0) TakeSlow();
}

// Each effect starts only on a live enemy in play, and its end comes from the enemy system's
// timers, which a death or a return to the pool drops.
void Enemy::TakeSlow() {
    if (enemyHealth <= 0 || slot_ < 0 || !object().activeInHierarchy()) return;
    // Slows stack by subtraction: at base speed 1, a current 1.2 falls to 0.7. Taking a share of
    // the base, not of the current speed, lets overlapping slows end in any order and still
    // restore the same total.
    enemyCurrentMoveSpeed -= 0.5f * enemyBaseSpeed;
    auto* system = EnemySystem::Instance();
    system->AddSlows(slot_, 1);
    system->StartTimer(slot_, EnemySystem::Ends::Slow, 3);
}

void Enemy::EndSlow() {
    // Must mirror the amount in TakeSlow, and relies on the base speed staying unchanged between
    // the two.
    enemyCurrentMoveSpeed += 0.5f * enemyBaseSpeed;
    EnemySystem::Instance()->AddSlows(slot_, -1);
}

void Enemy::BlockAttacks(float seconds) {
    if (enemyHealth <= 0 || slot_ < 0 || !object().activeInHierarchy()) return;
    canAttack = false;
    EnemySystem::Instance()->StartTimer(slot_, EnemySystem::Ends::Hold, seconds);
}

void Enemy::EndHold() { canAttack = true; }

void Enemy::Freeze(float seconds) {
    if (enemyHealth <= 0 || slot_ < 0 || !object().activeInHierarchy()) return;
    isFreeze = true;
    auto* system = EnemySystem::Instance();
    // The flag stops the chase in OnFrame, while the system holds the walk animation; EndFreeze
    // has to release both.
    system->HoldWalk(slot_);
    system->StartTimer(slot_, EnemySystem::Ends::Freeze, seconds);
}

void Enemy::EndFreeze() {
    if (enemyHealth <= 0) return;
    isFreeze = false;
    EnemySystem::Instance()->ResumeWalk(slot_);
}

int32_t Enemy::slowsUnderWay() const {
    auto* system = EnemySystem::Registered();
    return system && slot_ >= 0 ? system->slowsOf(slot_) : 0;
}

// Gives -1, not a valid frame index, when the enemy has no slot or no system is registered.
int32_t Enemy::walkFrame() const {
    auto* system = EnemySystem::Registered();
    return system && slot_ >= 0 ? system->walkFrameOf(slot_) : -1;
}

}  // namespace hexfall
