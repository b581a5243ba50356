#pragma once
// The spell records authored in content/spells.toml, one [[spell]] table each. Records are
// made once here and never copied: everything else holds them by address.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "spells/SpellRecord.h"
#include "spells/SpellRules.h"

namespace platform {
class ContentFile;
}

namespace hexfall {

class SpellLibrary {
public:
    // Throws platform::ContentError naming file, line and key on any broken record.
    static SpellLibrary Load(const std::string& relativePath = "spells.toml");
    static SpellLibrary Parse(const std::string& text, const std::string& fileName);

    // By asset name (not abilityName); none when there is no such record.
    const SpellRecord* Find(const std::string& assetName) const;
    // The synthesiser's sound for a record ("" when none was authored); wired to skillAudio later.
    std::string SoundName(const SpellRecord* record) const;
    const std::vector<std::unique_ptr<SpellRecord>>& records() const { return records_; }
    size_t size() const { return records_.size(); }
    const SpellRules& rules() const { return rules_; }

private:
    void Read(const platform::ContentFile& file);
    std::vector<std::unique_ptr<SpellRecord>> records_;
    std::map<std::string, std::string> sounds_;
    SpellRules rules_;
};

}  // namespace hexfall
