/*
 * Turns a spell book's asset name into a record read from its content file. Both loaders check the
 * name before they build a path from it, then parse through the same table reader. They differ in
 * how they fail: one throws, the other logs or stays quiet and returns null.
 */
#include "meta/SpellBookRecord.h"
#include <filesystem>
#include "platform/core/Content.h"
#include "platform/core/Log.h"

namespace hexfall {

bool SpellBookRecord::IsSafeAssetName(const std::string& assetName) {
    // Two dots are refused anywhere, so "a..b" fails as well as "../a".
    if (assetName.empty() || assetName.find("..") != std::string::npos) return false;
    for (char c : assetName) {
        // Plain ASCII ranges do not depend on the locale, and the bytes of accented letters in
        // UTF-8 are refused.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == ' ' || c == '.';
        if (!ok) return false;  // separators, drive colons, control characters
    }
    return true;
}

std::shared_ptr<SpellBookRecord> SpellBookRecord::FromTable(const platform::ContentTable& t, const std::string& assetName) {
    // A misspelt optional key would otherwise go unnoticed and leave its default in place.
    t.RefuseUnknownKeys({"name", "id", "icon", "tier", "description", "damage"}, "a field of a spell book");
    auto book = std::make_shared<SpellBookRecord>();
    book->name = assetName;
    book->SpellBookName = t.String("name");
    book->SpellBookID = t.Int("id", 0, 1000000);
    book->aSprite = t.Asset("icon", "");
    // The cast relies on this list having the order of the enum: "Rare" stands at index 2 and Rare
    // is 2. Change both together.
    book->SpellBookTier = static_cast<hexfall::SpellBookTier>(
        t.Choice("tier", {"Uncommon", "Common", "Rare", "Epic", "Legendary"}));
    book->Description = t.String("description", "");
    book->SpellBookDamage = t.Float("damage", 0, platform::Bounds::Between(0, 1e6));
    return book;
}

std::shared_ptr<SpellBookRecord> SpellBookRecord::Load(const std::string& assetName) {
    if (!IsSafeAssetName(assetName)) throw platform::ContentError("spell book name \"" + assetName + "\" is not a plain file name");
    std::string relative = std::string(kResourceFolder) + assetName + ".toml";
    auto file = platform::ContentFile::Load(relative);
    return FromTable(file.root(), assetName);
}

std::shared_ptr<SpellBookRecord> SpellBookRecord::LoadResource(const std::string& assetName) {
    if (!IsSafeAssetName(assetName)) {
        // An empty name returns null without a warning.
        if (!assetName.empty()) platform::Log::Warning("SpellBook: refused book name \"" + assetName + "\"");
        return nullptr;
    }
    std::string relative = std::string(kResourceFolder) + assetName + ".toml";
    std::error_code ec;
    // A missing file is a normal answer here and is not logged. With the error code passed in, a
    // failed file query gives false instead of throwing.
    if (!std::filesystem::is_regular_file(platform::ContentPath(relative), ec)) return nullptr;
    try {
        auto file = platform::ContentFile::Load(relative);
        return FromTable(file.root(), assetName);
    } catch (const platform::ContentError& e) {
        platform::Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace hexfall
