/*
 * Passes its contacts to the lightning bolt's shared handler, with itself as the projectile.
 */
#include "spells/behaviours/LightningSpark.h"
#include "spells/behaviours/Lightning.h"

namespace hexfall {

void LightningSpark::OnContactBegin(platform::Collider2D& other) { Lightning::HitAndLinger(*this, other); }

}  // namespace hexfall
