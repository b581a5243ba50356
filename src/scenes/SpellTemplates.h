#pragma once
// The spell templates of the game scene, built from their records and content/spell_templates.toml.
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "platform/core/Content.h"
#include "platform/core/Engine.h"

namespace hexfall {

struct SpellRecord;

// A unique spell: it unlocks once every spell it needs is at level 5.
struct UniqueEntry {
    std::string spell;
    std::vector<std::string> needs;
};

struct SpellTemplateSet {
    std::map<std::string, platform::SceneObject*> byName;  // template name -> template
    std::vector<platform::SceneObject*> base;               // the spells no recipe unlocks, in file order
    std::vector<platform::SceneObject*> unique;             // the uniques, in their recipes' order
    std::vector<UniqueEntry> recipes;
    platform::SceneObject* Get(const std::string& name) const {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second;
    }
};

using RecordLookup = std::function<const SpellRecord*(const std::string& assetName)>;

// Builds every template; a broken entry throws ContentError naming the file, line and key.
SpellTemplateSet BuildSpellTemplates(platform::Engine& engine, const platform::ContentTable& root, const RecordLookup& records);
// The same checks without building anything.
void CheckSpellTemplates(const platform::ContentTable& root, const RecordLookup& records);
// The template names, in file order (the names a debug run may start with).
std::vector<std::string> SpellTemplateNames(const platform::ContentTable& root);

}  // namespace hexfall
