#pragma once
// Holds every spell book, the unlocked ones and the current selection. Nothing in play reads it yet.
#include <memory>
#include <vector>
#include "meta/SpellBookRecord.h"
#include "platform/core/SceneSingleton.h"

namespace hexfall {

class SpellBookManager : public platform::SceneSingleton<SpellBookManager> {
public:
    static constexpr const char* kObjectName = "SpellBookManager";

    std::vector<std::shared_ptr<SpellBookRecord>> allSpellBookList;
    std::vector<std::shared_ptr<SpellBookRecord>> unlockedSpellBookList;
    int32_t selectedBookID = 0;
    std::shared_ptr<SpellBookRecord> selectedBook;
};

}  // namespace hexfall
