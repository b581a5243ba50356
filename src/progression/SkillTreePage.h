#pragma once
// One page of the skill tree: its spells with their icons and the level owned this run, and its
// unique spells with the three spells each needs and how many of them are at level 5 already.
// Refreshed each time the page shows.
#include <array>
#include <string>
#include <vector>
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace hexfall {

class SpellManager;

class SkillTreePage : public platform::Behaviour {
public:
    // A spell by its template's name, so the page can be built before the manager knows its
    // templates. A unique row's cells are named from its recipe when the page refreshes.
    struct SpellCell {
        std::string spell;
        platform::Image* icon = nullptr;
        platform::TextLabel* level = nullptr;
    };
    struct UniqueRow {
        size_t unique = 0;  // index into the manager's unique spells
        platform::Image* icon = nullptr;
        platform::TextLabel* name = nullptr;
        std::array<SpellCell, 3> needs{};
        platform::TextLabel* progress = nullptr;
    };
    std::vector<SpellCell> spells;
    std::vector<UniqueRow> uniques;

    void Refresh();
    void OnActivate() override;

private:
    static const platform::SceneObject* Find(const SpellManager& m, const std::string& name);
    static int32_t OwnedLevel(const SpellManager& m, const platform::SceneObject* spell);
    static void ShowCell(const SpellManager& m, const SpellCell& cell);
};

}  // namespace hexfall
