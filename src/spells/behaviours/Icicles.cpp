#include "spells/behaviours/Icicles.h"
#include "spells/behaviours/Blizzard.h"

namespace hexfall {

void Icicles::Deactivate() {
    if (!object().activeSelf()) return;
    if (_parent) _parent->IciclesList.push_back(&object());
    object().SetActive(false);
}

}  // namespace hexfall
