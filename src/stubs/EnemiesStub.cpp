// Stand-in for the enemy behaviour until the enemies branch lands.
#include "enemies/Enemies.h"

namespace hexfall {

void Enemies::OnCreate() {}
void Enemies::OnActivate() { enemyHealth = _enemyMaxHealth; }
void Enemies::OnFrame() {}
void Enemies::OnDeactivate() {}
void Enemies::OnContactBegin(platform::Collider2D&) {}
void Enemies::OnContactEnd(platform::Collider2D&) {}

}  // namespace hexfall
