/*
 * Reads spell records from a content file and checks them while reading, so a bad entry stops the
 * load at its own key. Load and Parse differ only in where the text comes from; both pass through
 * Read, which fills one record per table and stores it with its sound name. Find and SoundName
 * then serve lookups by asset name and by record.
 */
#include "spells/AbilityLibrary.h"
#include <set>
#include <fmt/format.h>
#include "game/SoundBank.h"
#include "platform/core/Content.h"

namespace hexfall {

namespace {

// Any new field read in ReadRecord or Read must be added here too, or files that use it are
// refused.
const std::set<std::string>& KnownKeys() {
    static const std::set<std::string> keys = {
        "asset", "class", "sound", "abilityName", "abilityLevel", "aSprite", "abilityBorder", "abilityBG",
        "colorCode", "damageColorCode", "abilityCooldown", "abilityDuration", "abilityTickRate",
        "abilitySize", "abilitySpeed", "abilityDamage", "abilityType", "auraType", "rng", "isHoming",
        "isProNumberIncreases", "Description", "upgradeDescription"};
    return keys;
}

const std::vector<std::string> kYesNo = {"Yes", "No"};  // Yes is 0, No is 1
constexpr int kMaxSpellLevel = 5;  // the spell manager retires a spell at 5

using platform::Bounds;

// The parsed colour is thrown away; the call is made for its check, and the record keeps the text
// as written.
std::string HtmlColour(const platform::ContentTable& t, const std::string& key) {
    t.ColorValue(key, {});  // refuses anything but "#rrggbb" and the like
    return t.String(key);
}

void ReadRecord(const platform::ContentTable& t, Ability& a) {
    // A misspelt key would otherwise silently fall back to nothing.
    for (auto& k : t.Keys())
        if (!KnownKeys().count(k)) t.Fail(k, "is not a field of a spell record");

    a.assetName = t.String("asset");
    if (a.assetName.empty()) t.Fail("asset", "must not be empty");
    // The key is optional: a missing class, like "Ability", gives false.
    a.offensiveClass = t.Has("class") && t.Choice("class", {"Ability", "Offensive"}) == 1;
    a.abilityName = t.String("abilityName");
    // This is the starting level; 0 means the spell is not owned at the start.
    a.abilityLevel = t.Int("abilityLevel", 0, kMaxSpellLevel);
    a.aSprite = t.Asset("aSprite");
    a.abilityBorder = t.Asset("abilityBorder");
    a.abilityBG = t.Asset("abilityBG");
    a.colorCode = HtmlColour(t, "colorCode");
    a.damageColorCode = HtmlColour(t, "damageColorCode");
    // Cooldown and tick rate must be above zero, since they pace repeating work; a duration of 0
    // is accepted.
    a.abilityCooldown = t.Float("abilityCooldown", Bounds::Above(0, 3600));
    a.abilityDuration = t.Float("abilityDuration", Bounds::Between(0, 3600));
    a.abilityTickRate = t.Float("abilityTickRate", Bounds::Above(0, 3600));
    // Percent added to the template's scale: -100 would shrink it to nothing.
    a.abilitySize = t.Float("abilitySize", Bounds::Between(0, 1000));
    a.abilitySpeed = t.Float("abilitySpeed", Bounds::Between(0, 100));
    a.abilityDamage = t.Int("abilityDamage", 0, 1000000);
    // Choice returns the position in the list, which is cast straight to the enum, so both orders
    // must match. "Aura" is at position 2 and becomes the enum value 2.
    a.abilityType = AbilityType(t.Choice("abilityType", {"Projectile", "Defense", "Aura", "Puddle", "Impact", "Orbit"}));
    a.auraType = AuraType(t.Choice("auraType", {"Offensive", "Defensive"}));
    a.rng = RNG(t.Choice("rng", kYesNo));
    a.isHoming = Homing(t.Choice("isHoming", kYesNo));
    a.isProNumberIncreases = IsProNumberIncreases(t.Choice("isProNumberIncreases", kYesNo));
    a.Description = t.Strings("Description");
    // Offer cards show the first entry; a record without one cannot be offered.
    if (a.Description.empty()) t.Fail("Description", "needs at least one entry");
    a.upgradeDescription = t.String("upgradeDescription");
}

}  // namespace

AbilityLibrary AbilityLibrary::Load(const std::string& relativePath) {
    AbilityLibrary lib;
    lib.Read(platform::ContentFile::Load(relativePath));
    return lib;
}

AbilityLibrary AbilityLibrary::Parse(const std::string& text, const std::string& fileName) {
    AbilityLibrary lib;
    lib.Read(platform::ContentFile::Parse(text, fileName));
    return lib;
}

void AbilityLibrary::Read(const platform::ContentFile& file) {
    auto root = file.root();
    for (auto& t : root.Tables("spell")) {
        auto rec = std::make_unique<Ability>();
        ReadRecord(t, *rec);
        // The record is not in records_ yet, so Find can only meet an earlier one with the same
        // asset name.
        if (Find(rec->assetName)) t.Fail("asset", fmt::format("'{}' is authored twice", rec->assetName));
        std::string sound = t.String("sound", "");
        if (!sound.empty() && !SoundBank::HasEffect(sound)) t.Fail("sound", fmt::format("no sound '{}' in content/sfx.toml", sound));
        // Stored even when empty, so a silent spell has an entry as well.
        sounds_[rec->assetName] = sound;
        // Each record has its own heap allocation, so pointers from Find stay valid while the
        // vector grows.
        records_.push_back(std::move(rec));
    }
}

// Scans in file order for an exact match and returns null when there is none.
const Ability* AbilityLibrary::Find(const std::string& assetName) const {
    for (auto& r : records_)
        if (r->assetName == assetName) return r.get();
    return nullptr;
}

// Null, an unknown record and a silent spell all give an empty string.
std::string AbilityLibrary::SoundName(const Ability* record) const {
    if (!record) return "";
    auto it = sounds_.find(record->assetName);
    return it == sounds_.end() ? "" : it->second;
}

}  // namespace hexfall
