/*
 * Draws one skill tree page from the spell manager's current state and changes nothing in the
 * manager. Refresh finds the manager, then fills the plain spell cells and the unique rows. Spells
 * are looked up by template name through Find, and OwnedLevel turns the result into the level that
 * ShowCell displays and the rows count.
 */
#include "progression/SkillTreePage.h"
#include <algorithm>
#include "spells/SpellManager.h"
#include "spells/SpellRecord.h"

namespace hexfall {

void SkillTreePage::OnActivate() { Refresh(); }

// Base spells are searched before uniques, so a base spell wins if both lists hold the name. Null
// when neither does.
const platform::SceneObject* SkillTreePage::Find(const SpellManager& m, const std::string& name) {
    for (const auto* list : {&m.allBase, &m.uniqueAbilities})
        for (const platform::SceneObject* o : *list)
            if (o && o->name == name) return o;
    return nullptr;
}

// 0 while the run does not own it: the level table holds every spell, owned or not.
int32_t SkillTreePage::OwnedLevel(const SpellManager& m, const platform::SceneObject* spell) {
    if (!spell) return 0;
    const auto& owned = m.unlockedAbilities;
    // A match by name also counts, so an owned entry may be a different object from the template
    // found.
    bool has = std::any_of(owned.begin(), owned.end(), [&](const platform::SceneObject* o) {
        return o == spell || (o && o->name == spell->name);
    });
    return has ? m.LevelOf(SpellManager::RecordOf(spell)) : 0;
}

// A name that finds no spell gives level 0: the cell is dimmed and reads "-".
void SkillTreePage::ShowCell(const SpellManager& m, const SpellCell& cell) {
    const platform::SceneObject* spell = Find(m, cell.spell);
    const SpellRecord* record = SpellManager::RecordOf(spell);
    int32_t level = OwnedLevel(m, spell);
    if (cell.icon) {
        if (record) cell.icon->sprite = record->aSprite;
        cell.icon->color = level > 0 ? platform::Color{1, 1, 1, 1} : platform::Color{0.45f, 0.45f, 0.5f, 0.6f};
    }
    if (cell.level) cell.level->text = level > 0 ? "LV" + std::to_string(level) : "-";
}

void SkillTreePage::Refresh() {
    // Nothing may have asked for the manager yet (no level-up so far): look it up, but never make one.
    auto* m = SpellManager::Registered();
    if (!m) m = object().engine().FindObjectOfType<SpellManager>(true);
    // Without a manager the page keeps what it showed before.
    if (!m) return;
    for (const auto& cell : spells) ShowCell(*m, cell);
    for (auto& row : uniques) {
        // A row whose index lies past the list gets no spell and is drawn as locked.
        const platform::SceneObject* unique = row.unique < m->uniqueAbilities.size() ? m->uniqueAbilities[row.unique] : nullptr;
        const SpellRecord* record = SpellManager::RecordOf(unique);
        bool unlocked = unique && std::find(m->lockedUniquesList.begin(), m->lockedUniquesList.end(), unique) !=
                                      m->lockedUniquesList.end();
        if (row.icon) {
            if (record) row.icon->sprite = record->aSprite;
            row.icon->color = unlocked ? platform::Color{1, 1, 1, 1} : platform::Color{0.45f, 0.45f, 0.5f, 0.7f};
        }
        if (row.name && record) row.name->text = record->abilityName;
        if (row.unique < m->uniqueRecipes.size()) {
            const auto& needs = m->uniqueRecipes[row.unique].needs;
            // The cells must be named before the loop below, which looks each one up by name.
            // Cells beyond the recipe's length are emptied so they keep no earlier name.
            for (size_t k = 0; k < row.needs.size(); ++k) row.needs[k].spell = k < needs.size() && needs[k] ? needs[k]->name : "";
        }
        int atFive = 0;
        for (const auto& need : row.needs) {
            ShowCell(*m, need);
            // Needs at levels 5, 5 and 3 give "2/3 AT LV5"; a need not owned counts as level 0.
            if (OwnedLevel(*m, Find(*m, need.spell)) >= 5) ++atFive;
        }
        if (row.progress)
            row.progress->text = unlocked ? "UNLOCKED" : std::to_string(atFive) + "/3 AT LV5";
    }
}

}  // namespace hexfall
