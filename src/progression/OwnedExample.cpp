/*
 * Fills one slot's level text, icon and border from a spell record, skipping each widget that is
 * null; level 3 reads LV3.
 */
#include "progression/OwnedExample.h"
#include "spells/Ability.h"

namespace hexfall {

void OwnedExample::ShowSpell(const Ability& record, int32_t level) {
    if (levelText) levelText->text = "LV" + std::to_string(level);
    if (skillIcon) {
        skillIcon->sprite = record.aSprite;
        skillIcon->color.a = 1;  // empty slots keep theirs clear
    }
    if (skillBorder) skillBorder->sprite = record.abilityBorder;
}

}  // namespace hexfall
