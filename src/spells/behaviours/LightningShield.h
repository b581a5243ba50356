#pragma once
#include <deque>
#include <vector>
#include "spells/behaviours/Aura.h"

namespace hexfall {

// Strikes random enemies in range with sparks, one more per burst per level. Below level 5 it
// switches itself off after its duration and on again after its self-cooldown.
class LightningShield : public Aura {
public:
    std::deque<platform::SceneObject*> lightningSparks;
    std::vector<platform::SceneObject*> targetList;
    platform::SceneObject* sparkTemplate = nullptr;  // authored
    int32_t lightningSparkMaxCount = 5;              // authored
    float sparkDuration = 0.3f;                      // authored
    platform::RoutineHandle sparkRoutine;
    platform::RoutineHandle sparkDurationRoutine;
    int32_t lightningSparkCount = 0;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void CreateSparks();
    platform::Routine LightningSparkSpawn();
    void SparkHit();
    void SetAbilityUpgraded();
    void SetDeactive();
    void StartAuraAgain();

private:
    platform::SceneObject* MakeSpark();
};

}  // namespace hexfall
