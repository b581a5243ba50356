// Stand-in until the enemy behaviour lands: enemies that do nothing.
#include "enemies/Enemies.h"

namespace hexfall {

void Enemies::TakeDamage(float, const Ability*) {}
platform::Routine Enemies::FreezeSelf(float) { co_return; }
platform::Routine Enemies::CanAttack() { co_return; }
platform::Routine Enemies::TakeSlow() { co_return; }
platform::Routine Enemies::EnemyAttack() { co_return; }
void Enemies::OnCreate() {}
void Enemies::OnActivate() {}
void Enemies::OnFrame() {}
void Enemies::OnDeactivate() {}
void Enemies::OnContactBegin(platform::Collider2D&) {}
void Enemies::OnContactEnd(platform::Collider2D&) {}

}  // namespace hexfall
