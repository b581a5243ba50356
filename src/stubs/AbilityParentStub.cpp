// Stand-in for the spell behaviour base until it lands: holds the record, no behaviour.
#include "spells/behaviours/AbilityParent.h"
#include "spells/Ability.h"

namespace hexfall {

void AbilityParent::OnCreate() {}
void AbilityParent::OnActivate() {}
void AbilityParent::OnFirstFrame() {}
float AbilityParent::CalculateDamage() { return abilitySO ? float(abilitySO->abilityDamage) : 0.0f; }
platform::Vec2 AbilityParent::GetRandomLocation() { return {}; }
platform::Vec2 AbilityParent::GetRandomLocationTornado() { return {}; }
void AbilityParent::PlaySpellSound() {}
void AbilityParent::ReturnToPool() { object().SetActive(false); }
void AbilityParent::LevelSizeStep(float) {}
void AbilityParent::LevelCooldownStep() {}
float AbilityParent::SelfCooldown() const { return 0; }
Enemies* AbilityParent::EnemyOf(platform::Collider2D&) { return nullptr; }

}  // namespace hexfall
