/*
 * Builds the spell records and shared spell rules from content text, stopping at the first value
 * that breaks a limit. Load and Parse differ only in where the text comes from; both hand it to
 * Read, which takes the optional rules table first and then each spell table through ReadRecord.
 * The asset name ties a record to its sound, which is kept in a separate map and looked up by
 * SoundName.
 */
#include "spells/SpellLibrary.h"
#include <set>
#include <fmt/format.h>
#include "game/SoundBank.h"
#include "platform/core/Content.h"

namespace hexfall {

namespace {

// A key read in ReadRecord or Read must also be listed here, or a table that uses it is refused.
// "sound" is listed although Read handles it, because the check covers the whole spell table.
const std::set<std::string>& KnownKeys() {
    static const std::set<std::string> keys = {
        "asset", "sound", "name", "start_level", "icon", "icon_border", "card_background",
        "level_color", "number_color", "cooldown", "duration", "tick_interval",
        "size_percent", "speed", "damage", "type", "rng",
        "copies_per_level", "description", "upgrade_description"};
    return keys;
}

const std::vector<std::string> kYesNo = {"Yes", "No"};  // Yes is 0, No is 1
constexpr int kMaxSpellLevel = 5;  // the spell manager retires a spell at 5

using platform::Bounds;

// The parsed colour is thrown away: the call is there for its check, and the record keeps the text
// as authored.
std::string HtmlColour(const platform::ContentTable& t, const std::string& key) {
    t.ColorValue(key, {});  // refuses anything but "#rrggbb" and the like
    return t.String(key);
}

void ReadRecord(const platform::ContentTable& t, SpellRecord& a) {
    // A misspelt key would otherwise silently fall back to nothing.
    for (auto& k : t.Keys())
        if (!KnownKeys().count(k)) t.Fail(k, "is not a field of a spell record");

    // The asset name identifies the record in Find and in the sound map, so it may not be empty.
    a.assetName = t.String("asset");
    if (a.assetName.empty()) t.Fail("asset", "must not be empty");
    a.abilityName = t.String("name");
    a.abilityLevel = t.Int("start_level", 0, kMaxSpellLevel);
    a.aSprite = t.Asset("icon");
    a.abilityBorder = t.Asset("icon_border");
    a.abilityBG = t.Asset("card_background");
    a.colorCode = HtmlColour(t, "level_color");
    a.damageColorCode = HtmlColour(t, "number_color");
    a.abilityCooldown = t.Float("cooldown", Bounds::Above(0, 3600));
    a.abilityDuration = t.Float("duration", Bounds::Between(0, 3600));
    a.abilityTickRate = t.Float("tick_interval", Bounds::Above(0, 3600));
    // Percent added to the template's scale: -100 would shrink it to nothing.
    a.abilitySize = t.Float("size_percent", Bounds::Between(0, 1000));
    a.abilitySpeed = t.Float("speed", Bounds::Between(0, 100));
    a.abilityDamage = t.Int("damage", 0, 1000000);
    // The position in this list is cast straight to the enum, so the order must match
    // AbilityType's values. Adding or moving a type means changing both together.
    a.abilityType = AbilityType(t.Choice("type", {"Projectile", "Defense", "Aura", "Puddle", "Impact", "Orbit"}));
    a.rng = RNG(t.Choice("rng", kYesNo));
    a.isProNumberIncreases = IsProNumberIncreases(t.Choice("copies_per_level", kYesNo));
    a.Description = t.Strings("description");
    // Offer cards show the first entry; a record without one cannot be offered. The optional
    // rest say what each level from 2 to the top adds, all of them or none.
    if (a.Description.empty()) t.Fail("description", "needs at least one entry");
    // Five entries are the spell's text plus one for each of levels 2, 3, 4 and 5. Two to four
    // entries would leave some level without its line, so they are refused.
    if (a.Description.size() != 1 && a.Description.size() != size_t(kMaxSpellLevel))
        t.Fail("description", fmt::format("holds the spell's text and, optionally, what each of levels 2 to {} adds: "
                                          "1 or {} entries, not {}",
                                          kMaxSpellLevel, kMaxSpellLevel, a.Description.size()));
    a.upgradeDescription = t.String("upgrade_description");
}

}  // namespace

SpellLibrary SpellLibrary::Load(const std::string& relativePath) {
    SpellLibrary lib;
    lib.Read(platform::ContentFile::Load(relativePath));
    return lib;
}

SpellLibrary SpellLibrary::Parse(const std::string& text, const std::string& fileName) {
    SpellLibrary lib;
    lib.Read(platform::ContentFile::Parse(text, fileName));
    return lib;
}

// The rules table may be left out as a whole, in which case `rules_` keeps its default values.
void SpellLibrary::Read(const platform::ContentFile& file) {
    auto root = file.root();
    root.RefuseUnknownKeys({"rules", "spell"}, "a table of spells.toml");
    if (root.Has("rules")) {
        // Every rule is required once the table is there: a misspelt one must not fall back.
        auto t = root.Table("rules");
        for (auto& k : t.Keys())
            if (k != "damage_per_level" && k != "damage_roll" && k != "cooldown_step" && k != "chain_bounces")
                t.Fail(k, "is not a spell rule");
        rules_.damagePerLevel = t.Float("damage_per_level", Bounds::Between(0, 1e6));
        if (!t.Has("damage_roll")) t.Fail("damage_roll", "is missing");
        platform::Vec2 roll = t.Vector2("damage_roll", {}, Bounds::Between(0, 100));
        // Equal shares are accepted, which leaves a roll with no spread.
        if (roll.x > roll.y) t.Fail("damage_roll", "the low share must not be above the high one");
        rules_.damageRollLow = roll.x;
        rules_.damageRollHigh = roll.y;
        // A step of 0.2 takes the whole cooldown off at level 5.
        rules_.cooldownStep = t.Float("cooldown_step", Bounds::Between(0, 0.19));
        auto bounces = t.Ints("chain_bounces", 1, 64);
        rules_.chainBounces.assign(bounces.begin(), bounces.end());
    }
    for (auto& t : root.Tables("spell")) {
        // Each record has its own heap allocation, so its address holds while `records_` grows and
        // when the library is moved out of Load or Parse. Code elsewhere may therefore keep plain
        // pointers for as long as the library lives.
        auto rec = std::make_unique<SpellRecord>();
        ReadRecord(t, *rec);
        // Runs before the record is added, so it can only find an earlier one. A duplicate would
        // otherwise be unreachable through Find and overwrite the first one's sound.
        if (Find(rec->assetName)) t.Fail("asset", fmt::format("'{}' is authored twice", rec->assetName));
        std::string sound = t.String("sound", "");
        // An absent or empty sound is allowed and stored as "". Only a named sound has to exist in
        // the sound bank.
        if (!sound.empty() && !SoundBank::HasEffect(sound)) t.Fail("sound", fmt::format("no sound '{}' in content/sfx.toml", sound));
        sounds_[rec->assetName] = sound;
        records_.push_back(std::move(rec));
    }
}

// Searches in authored order; the returned pointer stays owned by the library.
const SpellRecord* SpellLibrary::Find(const std::string& assetName) const {
    for (auto& r : records_)
        if (r->assetName == assetName) return r.get();
    return nullptr;
}

// A null record, an unknown one and one authored without a sound all give "".
std::string SpellLibrary::SoundName(const SpellRecord* record) const {
    if (!record) return "";
    auto it = sounds_.find(record->assetName);
    return it == sounds_.end() ? "" : it->second;
}

}  // namespace hexfall
