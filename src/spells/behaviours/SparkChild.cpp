/*
 * Hides the spark sparkDuration after activation and hands it back to its shield's lightningSparks
 * list.
 */
#include "spells/behaviours/SparkChild.h"
#include "spells/behaviours/LightningShield.h"

namespace hexfall {

void SparkChild::OnActivate() { Invoke(&SparkChild::SparkDeactivate, "SparkDeactivate", sparkDuration); }

void SparkChild::SparkDeactivate() {
    if (!object().activeSelf()) return;
    // The shield can be destroyed while the spark still shows, so a non-null pointer is not
    // enough.
    bool shieldAlive = lightningShieldRef && !lightningShieldRef->object().destroyed();
    if (shieldAlive) lightningShieldRef->lightningSparks.push_back(&object());
    object().SetActive(false);
    if (shieldAlive && lightningShieldRef->isActiveAndEnabled()) object().SetParent(sparkParent, true);
}

}  // namespace hexfall
