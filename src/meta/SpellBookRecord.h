#pragma once
// A spell book record: an item the hero owns. Stored as content/books/<name>.toml,
// where <name> is its asset name.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class ContentTable;
}

namespace hexfall {

enum class SpellBookTier : int32_t { Uncommon = 0, Common = 1, Rare = 2, Epic = 3, Legendary = 4 };

struct SpellBookRecord {
    std::string name;  // asset name
    std::string SpellBookName;
    int32_t SpellBookID = 0;
    std::string aSprite;  // path under assets/
    hexfall::SpellBookTier SpellBookTier = hexfall::SpellBookTier::Uncommon;
    std::string Description;
    float SpellBookDamage = 0;

    // Folder of the book records, below content/.
    static constexpr const char* kResourceFolder = "books/";

    // A name that stays inside the book folder: no separators, no "..", nothing empty.
    static bool IsSafeAssetName(const std::string& assetName);
    // Reads a record; errors name file, line and key.
    static std::shared_ptr<SpellBookRecord> FromTable(const platform::ContentTable& table, const std::string& assetName);
    // The record stored under the asset name; a missing or broken file throws ContentError.
    static std::shared_ptr<SpellBookRecord> Load(const std::string& assetName);
    // The record stored under the asset name, or null when there is none, the name is unsafe or
    // the file is broken (logged).
    static std::shared_ptr<SpellBookRecord> LoadResource(const std::string& assetName);
};

}  // namespace hexfall
