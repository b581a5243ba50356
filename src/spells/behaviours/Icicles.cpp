/*
 * Returns an icicle to its storm's idle queue; the active check keeps it from being queued twice.
 */
#include "spells/behaviours/Icicles.h"
#include "spells/behaviours/Blizzard.h"

namespace hexfall {

void Icicles::Deactivate() {
    if (!object().activeSelf()) return;
    if (parent) parent->idleIcicles.push_back(&object());
    object().SetActive(false);
}

}  // namespace hexfall
