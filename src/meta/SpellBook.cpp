/*
 * Loads the owned book at creation; when neither source has it, the record is null and the ID
 * stays unchanged.
 */
#include "meta/SpellBook.h"

namespace hexfall {

void SpellBook::OnCreate() {
    if (ownedSpellBook.empty()) return;  // owns no book
    ownedSpellBookSO = SpellBookRecord::LoadResource(ownedSpellBook);
    for (auto& entry : spellBookSOList)
        if (entry && entry->name == ownedSpellBook) ownedSpellBookSO = entry;
    if (ownedSpellBookSO) ownedSpellBookID = ownedSpellBookSO->SpellBookID;
}

}  // namespace hexfall
