#include "spells/AbilityLibrary.h"
#include <set>
#include <fmt/format.h>
#include "platform/core/Content.h"

namespace hexfall {

namespace {

const std::set<std::string>& KnownKeys() {
    static const std::set<std::string> keys = {
        "asset", "class", "sound", "abilityName", "abilityLevel", "aSprite", "abilityBorder", "abilityBG",
        "colorCode", "damageColorCode", "abilityCooldown", "abilityDuration", "abilityTickRate",
        "abilitySize", "abilitySpeed", "abilityDamage", "abilityType", "auraType", "rng", "isHoming",
        "isProNumberIncreases", "Description", "upgradeDescription"};
    return keys;
}

const std::vector<std::string> kYesNo = {"Yes", "No"};  // Yes is 0, No is 1

void ReadRecord(const platform::ContentTable& t, Ability& a) {
    // A misspelt key would otherwise silently fall back to nothing.
    for (auto& k : t.Keys())
        if (!KnownKeys().count(k)) t.Fail(k, "is not a field of a spell record");

    a.assetName = t.String("asset");
    if (a.assetName.empty()) t.Fail("asset", "must not be empty");
    a.offensiveClass = t.Has("class") && t.Choice("class", {"Ability", "Offensive"}) == 1;
    a.abilityName = t.String("abilityName");
    a.abilityLevel = t.Int("abilityLevel");
    if (a.abilityLevel < 0) t.Fail("abilityLevel", "must be 0 or more");
    a.aSprite = t.String("aSprite");
    a.abilityBorder = t.String("abilityBorder");
    a.abilityBG = t.String("abilityBG");
    a.colorCode = t.String("colorCode");
    a.damageColorCode = t.String("damageColorCode");
    a.abilityCooldown = t.Float("abilityCooldown");
    if (!(a.abilityCooldown > 0)) t.Fail("abilityCooldown", "must be greater than 0");
    a.abilityDuration = t.Float("abilityDuration");
    if (a.abilityDuration < 0) t.Fail("abilityDuration", "must be 0 or more");
    a.abilityTickRate = t.Float("abilityTickRate");
    if (!(a.abilityTickRate > 0)) t.Fail("abilityTickRate", "must be greater than 0");
    a.abilitySize = t.Float("abilitySize");
    a.abilitySpeed = t.Float("abilitySpeed");
    a.abilityDamage = t.Int("abilityDamage");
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
        if (Find(rec->assetName)) t.Fail("asset", fmt::format("'{}' is authored twice", rec->assetName));
        sounds_[rec->assetName] = t.String("sound", "");
        records_.push_back(std::move(rec));
    }
}

const Ability* AbilityLibrary::Find(const std::string& assetName) const {
    for (auto& r : records_)
        if (r->assetName == assetName) return r.get();
    return nullptr;
}

std::string AbilityLibrary::SoundName(const Ability* record) const {
    if (!record) return "";
    auto it = sounds_.find(record->assetName);
    return it == sounds_.end() ? "" : it->second;
}

}  // namespace hexfall
