/*
 * Checks how AbilityLibrary turns spell records written in TOML into Ability objects, and how it
 * refuses bad ones. Most tests start from the complete record kGood, and With swaps or drops one
 * of its lines, so a broken text usually differs from a good one in a single place. Parse takes
 * the text and a file name, and that name opens the error messages, followed by line and key. One
 * test loads the authored file instead, and the last follows record addresses through a move of
 * the library.
 */
#include <gtest/gtest.h>
#include <string>
#include "platform/core/ContentError.h"
#include "spells/AbilityLibrary.h"

namespace hexfall {
namespace {

const char* kGood = R"([[spell]]
asset = "Fireball"
sound = "fireball"
abilityName = "Fireball"
abilityLevel = 1
aSprite = "sprites/icons/spell_fireball.svg"
abilityBorder = "sprites/icons/border_fire.svg"
abilityBG = "sprites/icons/card_bg_fire.svg"
colorCode = "#ff0000"
damageColorCode = "#00ff00"
abilityCooldown = 1.5
abilityDuration = 3
abilityTickRate = 0.5
abilitySize = 50
abilitySpeed = 8
abilityDamage = 12
abilityType = "Aura"
auraType = "Defensive"
rng = "Yes"
isHoming = "No"
isProNumberIncreases = "Yes"
Description = ["first", "second"]
upgradeDescription = "more"
)";

// The good record with one line replaced (or removed when `with` is empty).
std::string With(const std::string& key, const std::string& with) {
    std::string text = kGood;
    // The newline in front ties the match to the start of a line, so "Description" cannot match
    // inside upgradeDescription. The key has to be present in kGood.
    size_t at = text.find("\n" + key + " = ");
    if (at == std::string::npos) at = text.find("\n" + key + " =");
    size_t end = text.find('\n', at + 1);
    // `at` is the newline before the line and `end` the one closing it, so end - at covers the
    // line with its own newline: for rng = "Yes", 11 characters plus 1. A swap keeps the later
    // line numbers, while a removal moves them up by one.
    text.replace(at + 1, end - at, with.empty() ? "" : with + "\n");
    return text;
}

TEST(AbilityLibrary, ReadsEveryFieldAndTheEnumerationsByName) {
    auto lib = AbilityLibrary::Parse(kGood, "spells.toml");
    ASSERT_EQ(lib.size(), 1u);
    const Ability* a = lib.Find("Fireball");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->abilityName, "Fireball");
    EXPECT_EQ(a->abilityLevel, 1);
    EXPECT_EQ(a->aSprite, "sprites/icons/spell_fireball.svg");
    EXPECT_EQ(a->abilityBorder, "sprites/icons/border_fire.svg");
    EXPECT_EQ(a->abilityBG, "sprites/icons/card_bg_fire.svg");
    EXPECT_EQ(a->colorCode, "#ff0000");
    EXPECT_EQ(a->damageColorCode, "#00ff00");
    EXPECT_FLOAT_EQ(a->abilityCooldown, 1.5f);
    EXPECT_FLOAT_EQ(a->abilityDuration, 3);
    EXPECT_FLOAT_EQ(a->abilityTickRate, 0.5f);
    EXPECT_FLOAT_EQ(a->abilitySize, 50);
    EXPECT_FLOAT_EQ(a->abilitySpeed, 8);
    EXPECT_EQ(a->abilityDamage, 12);
    // The casts pin the numbers behind the names, so reordering an enumeration fails here. Aura is
    // 2 because Projectile and Defense come before it, counting from 0.
    EXPECT_EQ(int(a->abilityType), 2);
    EXPECT_EQ(int(a->auraType), 1);
    EXPECT_EQ(int(a->rng), 0);  // Yes is 0
    // No is 1, so these fields read as integers mean the opposite of a bool.
    EXPECT_EQ(int(a->isHoming), 1);
    EXPECT_EQ(int(a->isProNumberIncreases), 0);
    EXPECT_EQ(a->Description, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(a->upgradeDescription, "more");
    // Parsing leaves the audio pointer null; the sound's name is kept by the library and asked for
    // through SoundName.
    EXPECT_EQ(a->skillAudio, nullptr);
    // kGood has no offensiveClass line, so this key may be left out and then counts as false.
    EXPECT_FALSE(a->offensiveClass);
    EXPECT_EQ(lib.SoundName(a), "fireball");
    // Lookup goes by the exact asset name: the lower-case sound name finds nothing and gives null.
    EXPECT_EQ(lib.Find("fireball"), nullptr);
}

TEST(AbilityLibrary, AuthoredFileHoldsTheRecordsTheGameNeeds) {
    auto lib = AbilityLibrary::Load();
    for (const char* name : {"Fireball", "Blizzard", "EarthShield"}) {
        const Ability* a = lib.Find(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->Description.empty()) << name;
    }
    // The loop above has already ended the test if a record is absent, so these results can be
    // dereferenced directly.
    EXPECT_EQ(lib.Find("EarthShield")->abilityType, AbilityType::Aura);
    EXPECT_TRUE(lib.Find("EarthShield")->offensiveClass);
    EXPECT_EQ(lib.Find("Fireball")->rng, RNG::No);
}

TEST(AbilityLibrary, BrokenRecordsNameFileLineAndKey) {
    // `expect` is matched anywhere in the message, so a case can leave out the file and line, or
    // give nothing but them.
    struct Case { std::string text; std::string expect; };
    const Case cases[] = {
        {With("abilityDamage", ""), "key 'spell[0].abilityDamage': is missing"},
        {With("abilityDamage", "abilityDamage = \"lots\""), "spells.toml:16: key 'spell[0].abilityDamage': expected an integer"},
        {With("abilityType", "abilityType = \"Beam\""), "spells.toml:17: key 'spell[0].abilityType': 'Beam' is not one of Projectile, Defense, Aura, Puddle, Impact, Orbit"},
        {With("rng", "rng = \"yes\""), "spells.toml:19: key 'spell[0].rng': 'yes' is not one of Yes, No"},
        {With("rng", "rng = 0"), "spells.toml:19: key 'spell[0].rng': expected a text"},
        {With("Description", "Description = []"), "key 'spell[0].Description': needs at least one entry"},
        {With("Description", "Description = \"one\""), "key 'spell[0].Description': expected a list of texts"},
        {With("abilityCooldown", "abilityCooldown = 0"), "key 'spell[0].abilityCooldown': must be greater than 0"},
        {With("upgradeDescription", "upgradeDescriptoin = \"x\""), "key 'spell[0].upgradeDescriptoin': is not a field"},
        {With("asset", "asset = \"\""), "key 'spell[0].asset': must not be empty"},
        {With("abilityLevel", "abilityLevel = 3000000000"), "key 'spell[0].abilityLevel': is out of range"},
        {std::string(kGood) + kGood, "spells.toml:25: key 'spell[1].asset': 'Fireball' is authored twice"},
        {With("abilityName", "abilityName = \"Fire"), "spells.toml:4:"},
        {"spell = 3\n", "spells.toml:1: key 'spell': expected a list of tables"},
        // Numbers that would stall, abort or overflow a run.
        {With("abilityCooldown", "abilityCooldown = nan"), "spells.toml:11: key 'spell[0].abilityCooldown': must be a finite number, found nan"},
        {With("abilityDuration", "abilityDuration = -3"), "spells.toml:12: key 'spell[0].abilityDuration': must be between 0 and 3600, found -3"},
        {With("abilityTickRate", "abilityTickRate = 0"), "spells.toml:13: key 'spell[0].abilityTickRate': must be greater than 0 and at most 3600, found 0"},
        {With("abilitySize", "abilitySize = nan"), "spells.toml:14: key 'spell[0].abilitySize': must be a finite number, found nan"},
        {With("abilitySize", "abilitySize = -100"), "spells.toml:14: key 'spell[0].abilitySize': must be between 0 and 1000, found -100"},
        {With("abilitySpeed", "abilitySpeed = inf"), "spells.toml:15: key 'spell[0].abilitySpeed': must be a finite number, found inf"},
        {With("abilitySpeed", "abilitySpeed = 1e300"), "spells.toml:15: key 'spell[0].abilitySpeed': must be between 0 and 100, found 1e+300"},
        {With("abilityDamage", "abilityDamage = -12"), "spells.toml:16: key 'spell[0].abilityDamage': must be between 0 and 1000000, found -12"},
        {With("abilityLevel", "abilityLevel = 6"), "spells.toml:5: key 'spell[0].abilityLevel': must be between 0 and 5, found 6"},
        // Names that must name something.
        {With("sound", "sound = \"fireblast\""), "spells.toml:3: key 'spell[0].sound': no sound 'fireblast' in content/sfx.toml"},
        {With("aSprite", "aSprite = \"sprites/icons/none.svg\""), "spells.toml:6: key 'spell[0].aSprite': no file 'sprites/icons/none.svg' under assets/"},
        {With("abilityBG", "abilityBG = \"\""), "spells.toml:8: key 'spell[0].abilityBG': no file '' under assets/"},
        {With("colorCode", "colorCode = \"orange-ish\""), "spells.toml:9: key 'spell[0].colorCode': expected an HTML colour"},
    };
    for (auto& c : cases) {
        try {
            AbilityLibrary::Parse(c.text, "spells.toml");
            // Reached only when Parse did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.expect;
        } catch (const platform::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

// An Ability's address serves as its identity, so pointers taken before the library is moved must
// still match afterwards. Storage that relocated the records during a move would fail here.
TEST(AbilityLibrary, RecordsKeepTheirAddressesAsTheSpellsIdentity) {
    // The second record needs another asset name, since a repeated one is refused. It is otherwise
    // equal to the first, which shows that equal contents still get separate addresses.
    auto text = std::string(kGood) + With("asset", "asset = \"Blizzard\"");
    auto lib = AbilityLibrary::Parse(text, "spells.toml");
    const Ability* first = lib.Find("Fireball");
    AbilityLibrary moved = std::move(lib);
    EXPECT_EQ(moved.Find("Fireball"), first);
    EXPECT_NE(moved.Find("Blizzard"), first);
}

}  // namespace
}  // namespace hexfall
