#pragma once
#include "spells/behaviours/SpellBehaviour.h"

namespace hexfall {

// Drops on a random spot near the hero and hurts what touches it for a while.
class Impact : public SpellBehaviour {
public:
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnContactBegin(platform::Collider2D& other) override;
    void SetDeactive();
};

}  // namespace hexfall
