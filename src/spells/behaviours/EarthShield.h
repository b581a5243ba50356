#pragma once
#include "spells/behaviours/Aura.h"

namespace hexfall {

// No damage: lowers what the hero takes by 5% per level while owned.
class EarthShield : public Aura {
public:
    void OnActivate() override;
};

}  // namespace hexfall
