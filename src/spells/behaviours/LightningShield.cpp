/*
 * Fires bursts of sparks at random enemies for as long as the shield is on. Each burst takes a
 * fresh target list, and each strike removes its target from it. Sparks come from a queue filled
 * at creation, or are made on demand when it is empty. This class leaves the damage loop prepared
 * by Aura unstarted, so its damage comes from the strikes alone.
 */
#include "spells/behaviours/LightningShield.h"
#include <algorithm>
#include "enemies/Enemy.h"
#include "enemies/EnemiesInRange.h"
#include "meta/SaveManager.h"
#include "platform/core/Random.h"
#include "spells/SpellRecord.h"
#include "spells/SpellRules.h"
#include "spells/behaviours/SparkChild.h"

namespace hexfall {

using platform::SceneObject;

void LightningShield::OnCreate() {
    SpellBehaviour::OnCreate();
    CreateSparks();
}

SceneObject* LightningShield::MakeSpark() {
    if (!sparkTemplate) return nullptr;
    SceneObject* spark = object().engine().InstantiateInactive(sparkTemplate, object().position(), 0.0f, &object());
    if (!spark) return nullptr;
    // Set while the spark is still inactive, so the links are in place before its first
    // activation.
    if (auto* child = spark->GetComponent<SparkChild>()) {
        child->lightningShieldRef = this;
        child->sparkParent = &object();
        child->sparkDuration = sparkDuration;
    }
    return spark;
}

void LightningShield::CreateSparks() {
    if (!lightningSparks.empty() && lightningSparks.size() <= 4) {
        for (auto* s : lightningSparks) object().engine().Destroy(s);
        lightningSparks.clear();
    }
    for (int i = 0; i < lightningSparkMaxCount; ++i)
        if (SceneObject* s = MakeSpark()) lightningSparks.push_back(s);
}

void LightningShield::OnActivate() {
    Aura::OnActivate();
    // A queue of one to four sparks is rebuilt in full; an empty one is left to SparkHit.
    if (!lightningSparks.empty() && lightningSparks.size() <= 4) CreateSparks();
    // Must come after Aura::OnActivate, which sets damageTick to the plain tick rate, and before
    // the burst loop that waits on it.
    SetAbilityUpgraded();
    if (abilityLevel < 5) Invoke(&LightningShield::SetDeactive, "SetDeactive", spell->abilityDuration);
    sparkRoutine = StartRoutine(LightningSparkSpawn());
}

platform::Routine LightningShield::LightningSparkSpawn() {
    while (true) {
        targetList = EnemiesInRange::List();
        // Fixed before the loop because SparkHit shrinks targetList. Level 4 with two enemies in
        // range gives 2 strikes.
        lightningSparkCount = std::min<int32_t>(abilityLevel, int32_t(targetList.size()));
        for (int32_t i = 0; i < lightningSparkCount; ++i) SparkHit();
        // The burst interval follows the level and the cooldown upgrade (see SetAbilityUpgraded).
        co_await damageTick;
    }
}

void LightningShield::SparkHit() {
    if (EnemiesInRange::Empty() || targetList.empty()) return;
    SceneObject* spark = nullptr;
    if (!lightningSparks.empty()) {
        spark = lightningSparks.front();
        lightningSparks.pop_front();
    } else {
        spark = MakeSpark();  // joins the queue when it deactivates
    }
    int pick = platform::Random::Range(0, int(targetList.size()));
    SceneObject* target = targetList[size_t(pick)];
    targetList.erase(targetList.begin() + pick);  // no enemy is struck twice in one burst
    if (spark) {
        platform::Vec3 p = target->position();
        spark->SetPosition({p.x, p.y + 1.0f, 0});
        spark->SetParent(nullptr, true);
        spark->SetActive(true);
    }
    // Stands outside the spark check, so the hit lands even when no spark could be made.
    if (auto* enemy = Enemy::Of(*target)) enemy->TakeHit(MakeHit(CalculateDamage()));
}

void LightningShield::SetAbilityUpgraded() {
    int upgrade = saveManagerRef ? saveManagerRef->cooldownUpgradeLevel : 0;
    // Computed from the record each time, so repeated activations do not compound. A rate of 1 at
    // level 4 with upgrade 2 and the default step gives 1 * 0.8 * 0.9 = 0.72 seconds.
    damageTick = platform::WaitSeconds{spell->abilityTickRate * (1.0f - Rules().cooldownStep * float(abilityLevel)) * (1.0f - 0.05f * float(upgrade))};
}

void LightningShield::OnDeactivate() {
    StopRoutine(sparkRoutine);
    // Relies on the timer running while the object is inactive; it is what switches the shield
    // back on.
    Invoke(&LightningShield::StartAuraAgain, "StartAuraAgain", cooldown);
    lightningSparks.clear();
}

void LightningShield::SetDeactive() { object().SetActive(false); }
void LightningShield::StartAuraAgain() { object().SetActive(true); }

}  // namespace hexfall
