#include "spells/behaviours/Lightning.h"
#include "enemies/Enemies.h"
#include "spells/Ability.h"

namespace hexfall {

void Lightning::HitAndLinger(Projectile& self, platform::Collider2D& other) {
    Enemies* enemy = AbilityParent::EnemyOf(other);
    if (!enemy) return;
    enemy->TakeHit(self.MakeHit(self.CalculateDamage()));
    self.Invoke(&Projectile::SetDeactive, "SetDeactive", self.abilitySO->abilityDuration);
}

void Lightning::OnContactBegin(platform::Collider2D& other) { HitAndLinger(*this, other); }

}  // namespace hexfall
