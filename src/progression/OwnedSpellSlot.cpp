/*
 * Shows a spell record in one slot as level text, icon and border. Widgets left null are skipped;
 * level 3 reads LV3.
 */
#include "progression/OwnedSpellSlot.h"
#include "spells/SpellRecord.h"

namespace hexfall {

void OwnedSpellSlot::ShowSpell(const SpellRecord& record, int32_t level) {
    if (levelText) levelText->text = "LV" + std::to_string(level);
    if (skillIcon) {
        skillIcon->sprite = record.aSprite;
        skillIcon->color.a = 1;  // empty slots keep theirs clear
    }
    if (skillBorder) skillBorder->sprite = record.abilityBorder;
}

}  // namespace hexfall
