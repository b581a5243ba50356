/*
 * Tests how spell records and the shared rules are read from TOML, mostly by editing one valid
 * text and expecting a ContentError that names the place. Parse takes text and a file name used in
 * messages, while Load reads the game's own file. Find looks records up by their asset and returns
 * pointers that also serve as the spell's identity. The error cases depend on the line layout of
 * the base texts, so moving a line there changes the expected messages.
 */
#include <gtest/gtest.h>
#include <string>
#include "platform/core/ContentError.h"
#include "spells/SpellLibrary.h"

namespace hexfall {
namespace {

const char* kGood = R"([[spell]]
asset = "Fireball"
sound = "fireball"
name = "Fireball"
start_level = 1
icon = "sprites/icons/spell_fireball.svg"
icon_border = "sprites/icons/border_fire.svg"
card_background = "sprites/icons/card_bg_fire.svg"
level_color = "#ff0000"
number_color = "#00ff00"
cooldown = 1.5
duration = 3
tick_interval = 0.5
size_percent = 50
speed = 8
damage = 12
type = "Aura"
rng = "Yes"
copies_per_level = "Yes"
description = ["first", "at 2", "at 3", "at 4", "at 5"]
upgrade_description = "more"
)";

// The good record with one line replaced (or removed when `with` is empty).
std::string With(const std::string& key, const std::string& with) {
    // Works on a copy, so every case starts from the full record.
    std::string text = kGood;
    // The leading newline ties the match to the start of a line: "description" does not hit
    // "upgrade_description", nor "icon" a longer key such as "icon_border", which the " = " rules
    // out.
    size_t at = text.find("\n" + key + " = ");
    if (at == std::string::npos) at = text.find("\n" + key + " =");
    size_t end = text.find('\n', at + 1);
    // Position at + 1 is the first character of the line, and end - at characters reach through
    // its newline. Removing a line therefore moves all later ones up by one, while replacing it
    // keeps their numbers.
    text.replace(at + 1, end - at, with.empty() ? "" : with + "\n");
    return text;
}

TEST(SpellLibrary, ReadsEveryFieldAndTheEnumerationsByName) {
    auto lib = SpellLibrary::Parse(kGood, "spells.toml");
    ASSERT_EQ(lib.size(), 1u);
    const SpellRecord* a = lib.Find("Fireball");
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
    // The number is the type's place in the order Projectile, Defense, Aura, counted from 0.
    EXPECT_EQ(int(a->abilityType), 2);
    EXPECT_EQ(int(a->rng), 0);  // Yes is 0
    EXPECT_EQ(int(a->isProNumberIncreases), 0);
    EXPECT_EQ(a->Description, (std::vector<std::string>{"first", "at 2", "at 3", "at 4", "at 5"}));
    EXPECT_EQ(a->upgradeDescription, "more");
    // Parsing leaves the audio pointer null; the sound is kept as a name, which SoundName returns
    // for the record.
    EXPECT_EQ(a->skillAudio, nullptr);
    EXPECT_EQ(lib.SoundName(a), "fireball");
    // Lookup is case-sensitive and goes by asset: "fireball" is this record's sound, not its
    // asset.
    EXPECT_EQ(lib.Find("fireball"), nullptr);
}

TEST(SpellLibrary, AuthoredFileHoldsTheRecordsTheGameNeeds) {
    auto lib = SpellLibrary::Load();
    // Every spell a level-up card offers says what each of its levels adds.
    for (const char* name : {"Fireball", "FireOrbit", "Meteor", "IceLance", "Blizzard", "IceBomb", "EarthStomp",
                             "EarthQuake", "EarthShield", "ChainLightning", "Tornado", "LightningShield"}) {
        const SpellRecord* a = lib.Find(name);
        ASSERT_NE(a, nullptr) << name;
        // One text for the spell itself and one for each of levels 2 to 5.
        EXPECT_EQ(a->Description.size(), 5u) << name;
    }
    // The loop above has already asserted that both names exist, so these results can be
    // dereferenced.
    EXPECT_EQ(lib.Find("EarthShield")->abilityType, AbilityType::Aura);
    EXPECT_EQ(lib.Find("Fireball")->rng, RNG::No);
}

TEST(SpellLibrary, BrokenRecordsNameFileLineAndKey) {
    struct Case { std::string text; std::string expect; };
    const Case cases[] = {
        {With("damage", ""), "key 'spell[0].damage': is missing"},
        {With("damage", "damage = \"lots\""), "spells.toml:16: key 'spell[0].damage': expected an integer"},
        {With("type", "type = \"Beam\""), "spells.toml:17: key 'spell[0].type': 'Beam' is not one of Projectile, Defense, Aura, Puddle, Impact, Orbit"},
        {With("rng", "rng = \"yes\""), "spells.toml:18: key 'spell[0].rng': 'yes' is not one of Yes, No"},
        {With("rng", "rng = 0"), "spells.toml:18: key 'spell[0].rng': expected a text"},
        {With("description", "description = []"), "key 'spell[0].description': needs at least one entry"},
        {With("description", "description = \"one\""), "key 'spell[0].description': expected a list of texts"},
        {With("description", "description = [\"first\", \"at 2\"]"), "key 'spell[0].description': holds the spell's text and, optionally, what each of levels 2 to 5 adds: 1 or 5 entries, not 2"},
        {With("cooldown", "cooldown = 0"), "key 'spell[0].cooldown': must be greater than 0"},
        {With("upgrade_description", "upgradeDescriptoin = \"x\""), "key 'spell[0].upgradeDescriptoin': is not a field"},
        {With("asset", "asset = \"\""), "key 'spell[0].asset': must not be empty"},
        {With("start_level", "start_level = 3000000000"), "key 'spell[0].start_level': is out of range"},
        {std::string(kGood) + kGood, "spells.toml:23: key 'spell[1].asset': 'Fireball' is authored twice"},
        {With("name", "name = \"Fire"), "spells.toml:4:"},
        {"spell = 3\n", "spells.toml:1: key 'spell': expected a list of tables"},
        // Numbers that would stall, abort or overflow a run.
        {With("cooldown", "cooldown = nan"), "spells.toml:11: key 'spell[0].cooldown': must be a finite number, found nan"},
        {With("duration", "duration = -3"), "spells.toml:12: key 'spell[0].duration': must be between 0 and 3600, found -3"},
        {With("tick_interval", "tick_interval = 0"), "spells.toml:13: key 'spell[0].tick_interval': must be greater than 0 and at most 3600, found 0"},
        {With("size_percent", "size_percent = nan"), "spells.toml:14: key 'spell[0].size_percent': must be a finite number, found nan"},
        {With("size_percent", "size_percent = -100"), "spells.toml:14: key 'spell[0].size_percent': must be between 0 and 1000, found -100"},
        {With("speed", "speed = inf"), "spells.toml:15: key 'spell[0].speed': must be a finite number, found inf"},
        {With("speed", "speed = 1e300"), "spells.toml:15: key 'spell[0].speed': must be between 0 and 100, found 1e+300"},
        {With("damage", "damage = -12"), "spells.toml:16: key 'spell[0].damage': must be between 0 and 1000000, found -12"},
        {With("start_level", "start_level = 6"), "spells.toml:5: key 'spell[0].start_level': must be between 0 and 5, found 6"},
        // Names that must name something.
        {With("sound", "sound = \"fireblast\""), "spells.toml:3: key 'spell[0].sound': no sound 'fireblast' in content/sfx.toml"},
        {With("icon", "icon = \"sprites/icons/none.svg\""), "spells.toml:6: key 'spell[0].icon': no file 'sprites/icons/none.svg' under assets/"},
        {With("card_background", "card_background = \"\""), "spells.toml:8: key 'spell[0].card_background': no file '' under assets/"},
        {With("level_color", "level_color = \"orange-ish\""), "spells.toml:9: key 'spell[0].level_color': expected an HTML colour"},
    };
    for (auto& c : cases) {
        try {
            SpellLibrary::Parse(c.text, "spells.toml");
            // Reached only when Parse accepted the broken text; without this line such a case
            // would pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.expect;
        } catch (const platform::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

// The shared rules: read from [rules], every key required and checked.
TEST(SpellLibrary, RulesAreReadAndCheckedKeyByKey) {
    const std::string rules = "[rules]\ndamage_per_level = 2\ndamage_roll = [0.5, 1.5]\ncooldown_step = 0.1\nchain_bounces = [2, 6]\n";
    auto lib = SpellLibrary::Parse(rules + kGood, "spells.toml");
    EXPECT_FLOAT_EQ(lib.rules().damagePerLevel, 2);
    EXPECT_FLOAT_EQ(lib.rules().damageRollLow, 0.5f);
    EXPECT_FLOAT_EQ(lib.rules().damageRollHigh, 1.5f);
    EXPECT_FLOAT_EQ(lib.rules().cooldownStep, 0.1f);
    // The table counts levels from 1: level 1 gives 2 bounces and level 2 gives 6. Levels 0 and 3
    // lie outside it and give 0.
    EXPECT_EQ(lib.rules().BouncesAt(2), 6);
    EXPECT_EQ(lib.rules().BouncesAt(3), 0) << "beyond the table";
    EXPECT_EQ(lib.rules().BouncesAt(0), 0);
    EXPECT_EQ(SpellLibrary::Load().rules().chainBounces.size(), 5u) << "the shipped file has the table";

    // Edits only the rules and appends the good record unchanged, so an error can come only from
    // the rules. An empty replacement leaves a blank line behind, which keeps the later line
    // numbers as they were.
    auto edit = [&](const std::string& from, const std::string& to) {
        std::string text = rules;
        text.replace(text.find(from), from.size(), to);
        return text + kGood;
    };
    struct Case { std::string text, expect; };
    // The limits are tried close by: 0.2 is just above the 0.19 allowed for cooldown_step. In the
    // last case the misspelt key also leaves the real one missing, and the message must name the
    // unknown key.
    const Case cases[] = {
        {edit("cooldown_step = 0.1", "cooldown_step = 0.2"), "spells.toml:4: key 'rules.cooldown_step': must be between 0 and 0.19"},
        {edit("damage_roll = [0.5, 1.5]", "damage_roll = [1.5, 0.5]"), "key 'rules.damage_roll': the low share must not be above the high one"},
        {edit("damage_roll = [0.5, 1.5]", ""), "key 'rules.damage_roll': is missing"},
        {edit("damage_per_level = 2", "damage_per_level = nan"), "key 'rules.damage_per_level': must be a finite number"},
        {edit("chain_bounces = [2, 6]", "chain_bounces = [2, 0]"), "key 'rules.chain_bounces': each must be between 1 and 64, found 0"},
        {edit("chain_bounces = [2, 6]", "chain_bounces = []"), "key 'rules.chain_bounces': expected a list of one or more integers"},
        {edit("cooldown_step", "cooldown_stop"), "key 'rules.cooldown_stop': is not a spell rule"},
    };
    for (auto& c : cases) {
        try {
            SpellLibrary::Parse(c.text, "spells.toml");
            ADD_FAILURE() << "accepted: " << c.expect;
        } catch (const platform::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

// Other code may hold a record's pointer to say which spell it means, so moving the library must
// not move its records.
TEST(SpellLibrary, RecordsKeepTheirAddressesAsTheSpellsIdentity) {
    // The second record needs another asset, because the same asset twice is refused.
    auto text = std::string(kGood) + With("asset", "asset = \"Blizzard\"");
    auto lib = SpellLibrary::Parse(text, "spells.toml");
    const SpellRecord* first = lib.Find("Fireball");
    SpellLibrary moved = std::move(lib);
    // The pointer was taken before the move and must still be what the new owner returns.
    EXPECT_EQ(moved.Find("Fireball"), first);
    EXPECT_NE(moved.Find("Blizzard"), first);
}

}  // namespace
}  // namespace hexfall
