// Stand-in for the enemy until it lands: only the freeze that the revive blast starts.
#include "enemies/Enemies.h"

namespace hexfall {
void Enemies::OnCreate() {}
void Enemies::OnActivate() {}
void Enemies::OnFrame() {}
void Enemies::OnDeactivate() {}
void Enemies::OnContactBegin(platform::Collider2D&) {}
void Enemies::OnContactEnd(platform::Collider2D&) {}
void Enemies::TakeDamage(float, const Ability*) {}
platform::Routine Enemies::FreezeSelf(float freezeDuration) {
    isFreeze = true;
    co_await platform::WaitSeconds{freezeDuration};
    isFreeze = false;
}
}  // namespace hexfall
