#include "spells/behaviours/IceLance.h"
#include "enemies/Enemy.h"
#include "platform/core/Random.h"
#include "spells/SpellRecord.h"
#include "spells/SpellPool.h"

namespace hexfall {

void IceLance::OnActivate() {
    Projectile::OnActivate();
    Roll = float(platform::Random::Range(0, 100));
}

void IceLance::OnContactBegin(platform::Collider2D& other) {
    Enemy* enemy = EnemyOf(other);
    if (!enemy) return;
    enemy->TakeHit(MakeHit(CalculateDamage()));
    Invoke(&Projectile::SetDeactive, "SetDeactive", spell->abilityDuration);
    if (isCopy || Roll <= 70 || !abilityPoolerRef->HasCopy(spell)) return;
    platform::SceneObject* copy = abilityPoolerRef->Take(spell);
    if (!copy) return;
    copy->SetPosition(enemy->object().position());
    // A copy that found no target has already gone back; marking it would leave a pooled
    // lance that never copies again.
    if (!copy->activeSelf()) return;
    if (auto* lance = copy->GetComponent<IceLance>()) lance->isCopy = true;
}

}  // namespace hexfall
