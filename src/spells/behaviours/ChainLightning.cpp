/*
 * Sorts the enemies in range by distance from the hero and strikes them in that order, one bolt
 * segment per strike. Activation must sort first, then set the bounce limit, since the limit
 * depends on the length of the sorted list. The segments are collected once at creation and
 * reused, and deactivation switches them off for the next cast.
 */
#include "spells/behaviours/ChainLightning.h"
#include <algorithm>
#include "enemies/Enemy.h"
#include "enemies/EnemiesInRange.h"
#include "game/Player.h"
#include "spells/SpellRecord.h"
#include "spells/SpellRules.h"
#include "spells/behaviours/ChainLightningChild.h"

namespace hexfall {

using platform::SceneObject;

void ChainLightning::OnCreate() {
    SpellBehaviour::OnCreate();
    auto kids = object().children();
    for (auto* c : kids) {
        chainLightingList.push_back(c);
        c->SetActive(false);
    }
}

void ChainLightning::OnActivate() {
    SpellBehaviour::OnActivate();
    OrderMonstersByDistance();
    SetMaxBounce();
    // Scheduled before the empty check, so a cast with no targets still goes back to the pool.
    Invoke(&ChainLightning::SetDeactive, "SetDeactive", spell->abilityDuration);
    if (targetList.empty()) return;
    PlaySpellSound();
    for (int32_t i = 0; i < maxBounce && size_t(i) < chainLightingList.size(); ++i) {
        SceneObject* segment = chainLightingList[size_t(i)];
        if (auto* child = segment->GetComponent<ChainLightningChild>()) {
            child->bounceNumber = i;
            child->target = targetList[size_t(i)];
            // Each bolt starts where the previous one ended; the first starts at the hero.
            child->transformTarget = i == 0 ? (playerRef ? &playerRef->object() : nullptr) : targetList[size_t(i - 1)];
        }
        if (auto* enemy = Enemy::Of(*targetList[size_t(i)])) enemy->TakeHit(MakeHit(CalculateDamage()));
        segment->SetActive(true);
        if (auto* child = segment->GetComponent<ChainLightningChild>()) child->Follow();
    }
}

void ChainLightning::OrderMonstersByDistance() {
    // This is a copy, so sorting leaves the shared list alone and a hit that changes that list
    // cannot shift the indexes used here.
    targetList = EnemiesInRange::List();
    platform::Vec2 hero = playerRef ? playerRef->object().position().xy() : platform::Vec2{};
    std::stable_sort(targetList.begin(), targetList.end(), [&](SceneObject* a, SceneObject* b) {
        return (a->position().xy() - hero).SqrLength() < (b->position().xy() - hero).SqrLength();
    });
}

void ChainLightning::SetMaxBounce() {
    int32_t n = int32_t(targetList.size());
    if (n <= 2 || n < abilityLevel) {
        maxBounce = n;
        return;
    }
    int32_t byLevel = Rules().BouncesAt(abilityLevel);
    // The cap keeps the strike loop inside targetList: with the default table, level 2 allows 4
    // bounces, but three enemies give 3.
    if (byLevel > 0) maxBounce = std::min(n, byLevel);
}

void ChainLightning::OnDeactivate() { ResetSkill(); }

void ChainLightning::ResetSkill() {
    for (auto* segment : chainLightingList) segment->SetActive(false);
}

void ChainLightning::SetDeactive() { ReturnToPool(); }

}  // namespace hexfall
