/*
 * Damages an enemy on contact and flies on until a delayed return to the pool.
 */
#include "spells/behaviours/Lightning.h"
#include "enemies/Enemy.h"
#include "spells/SpellRecord.h"

namespace hexfall {

void Lightning::HitAndLinger(Projectile& self, platform::Collider2D& other) {
    Enemy* enemy = SpellBehaviour::EnemyOf(other);
    if (!enemy) return;
    enemy->TakeHit(self.MakeHit(self.CalculateDamage()));
    // A flight that hits nobody is ended by the timer Projectile sets at activation.
    self.Invoke(&Projectile::SetDeactive, "SetDeactive", self.spell->abilityDuration);
}

void Lightning::OnContactBegin(platform::Collider2D& other) { HitAndLinger(*this, other); }

}  // namespace hexfall
