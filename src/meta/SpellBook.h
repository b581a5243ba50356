#pragma once
// Resolves, once at creation, which spell book the hero owns: the stored record of that name,
// overridden by a list entry of the same asset name (the last one wins).
#include <memory>
#include <string>
#include <vector>
#include "meta/SpellBookRecord.h"
#include "platform/core/SceneSingleton.h"

namespace hexfall {

class SpellBook : public platform::SceneSingleton<SpellBook> {
public:
    static constexpr const char* kObjectName = "SpellBook";

    std::shared_ptr<SpellBookRecord> ownedSpellBookSO;
    int32_t ownedSpellBookID = 0;
    std::string ownedSpellBook;                              // authored
    std::vector<std::shared_ptr<SpellBookRecord>> spellBookSOList;  // authored

    void OnCreate() override;
};

}  // namespace hexfall
