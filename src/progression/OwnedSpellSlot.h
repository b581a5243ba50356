#pragma once
// One slot of the owned spells panel: level text, level badge, icon and border.
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class OwnedSpellSlot : public platform::Behaviour {
public:
    platform::TextLabel* levelText = nullptr;
    platform::SceneObject* LevelBG = nullptr;
    platform::Image* skillIcon = nullptr;
    platform::Image* skillBorder = nullptr;
    platform::SceneObject* lockIcon = nullptr;  // unique slots: shown until a unique fills it

    // Level text "LV<n>", icon and border of a spell record.
    void ShowSpell(const struct SpellRecord& record, int32_t level);
};

}  // namespace hexfall
