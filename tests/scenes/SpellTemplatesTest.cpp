// Spell templates: the shipped file passes, and a broken value names the file, the entry and the key.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "platform/core/Content.h"
#include "scenes/SpellTemplates.h"
#include "spells/SpellLibrary.h"

namespace hexfall {
namespace {

// Returns the shipped file as raw text, not parsed, so that each case can edit a copy of it before
// parsing.
std::string Shipped() {
    std::ifstream in(platform::ContentPath("spell_templates.toml"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives the message of the ContentError raised by the check, or an empty string when the templates
// pass. Parse stands outside the try, so whatever it throws leaves this function instead of
// becoming a message; the edited texts therefore have to remain readable TOML.
std::string Check(const std::string& text, const SpellLibrary& records) {
    auto file = platform::ContentFile::Parse(text, "content/spell_templates.toml");
    try {
        // The callback looks up spell records by asset name, which is how a template naming an
        // unknown record gets noticed.
        CheckSpellTemplates(file.root(), [&](const std::string& asset) { return records.Find(asset); });
    } catch (const platform::ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(SpellTemplates, BrokenValuesNameTheEntryAndTheKey) {
    const SpellLibrary records = SpellLibrary::Load();
    const std::string good = Shipped();
    // The unedited file has to pass first; otherwise a message seen below might come from the file
    // itself and not from the edit.
    ASSERT_EQ(Check(good, records), "");
    // The first occurrence of `from` is replaced by `to`, and `expect` is a part of the resulting
    // message.
    struct Case { std::string from, to, expect; };
    // Indexes count from 0 in file order, so moving a template or placing an equal line before the
    // intended one changes what a case hits. Each edit should break one thing: the BlackHoles case
    // adds record = "BlackHole" beside the new name, so that the expected complaint is about the
    // recipe in unique[3] and not about a record.
    const Case cases[] = {
        // Sizes, speeds and times the physics or the animator cannot take.
        {"radius = 0.3", "radius = nan", "key 'template[0].radius': must be a finite number, found nan"},
        {"radius = 1.7", "radius = 1e300", "key 'template[2].radius': must be greater than 0 and at most 50, found 1e+300"},
        {"size = [0.9, 0.45]", "size = [0.9, 1e300]", "key 'template[0].size': holds a number too large"},
        {"frame_time = 0.08", "frame_time = -1", "key 'template[0].frame_time': must be greater than 0"},
        {"box = [8.0, 0.5]", "box = [8.0, 0]", "key 'template[12].box': each part must be greater than 0"},
        {"rotate_speed = 1.6", "rotate_speed = nan", "key 'template[12].rotate_speed': must be a finite number"},
        {"spin = 20", "spin = 1e9", "key 'template[7].spin': must be between -3600 and 3600"},
        {"fall_time = 0.55", "fall_time = 0", "key 'template[2].fall_time': must be greater than 0"},
        {"spark_duration = 0.3", "spark_duration = inf", "key 'template[11].spark_duration': must be a finite number"},
        {"impact_size = [3.8, 3.8]", "impact_size = [nan, 3.8]", "key 'template[2].impact_size': must hold finite numbers"},
        {"end_time = 1.3", "end_time = 0.5", "key 'template[5].end_time': end_time must come after blast_time"},
        // Counts of copies made per template.
        {"icicles = 8", "icicles = 100000", "key 'template[4].icicles': must be between 1 and 64, found 100000"},
        {"segments = 5", "segments = 2.5", "key 'template[9].segments': expected an integer"},
        {"spark_count = 5", "spark_count = 0", "key 'template[11].spark_count': must be between 1 and 64, found 0"},
        // Names that must name something.
        {"sprite = \"sprites/spells/meteor.svg\"", "sprite = \"sprites/spells/meteors.svg\"", "key 'template[2].sprite': no file 'sprites/spells/meteors.svg' under assets/"},
        {"impact_sprite = \"sprites/spells/meteor_impact.svg\"", "", "key 'template[2].impact_sprite': is missing"},
        {"\"sprites/spells/tornado_1.svg\"]", "\"sprites/spells/tornado_2.svg\"]", "key 'template[10].frames': no file 'sprites/spells/tornado_2.svg'"},
        {"behaviour = \"Laser\"", "behaviour = \"Laser\"\nrecord = \"Lasers\"", "key 'template[12].record': no spell record named 'Lasers'"},
        {"name = \"BlackHole\"", "name = \"BlackHoles\"\nrecord = \"BlackHole\"", "key 'unique[3].spell': no template named 'BlackHole'"},
        {"name = \"Tornado\"", "name = \"Fireball\"", "key 'template[10].name': 'Fireball' is authored twice"},
        // Recipes of the unique spells.
        {"\"IceBomb\", \"Tornado\", \"Blizzard\"", "\"IceBomb\", \"Tornados\"", "key 'unique[3].needs': no template named 'Tornados'"},
        {"\"IceBomb\", \"Tornado\", \"Blizzard\"", "", "key 'unique[3].needs': needs at least one spell"},
        {"\"IceBomb\", \"Tornado\", \"Blizzard\"", "\"IceBomb\", \"DarkHand\"", "'BlackHole' needs the unique spell 'DarkHand'"},
        {"spell = \"SolarAura\"", "spell = \"LaserBeam\"", "key 'unique[1].spell': 'LaserBeam' has a recipe already"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        size_t at = text.find(c.from);
        // A value retuned in the shipped file makes its `from` text disappear. Stopping here names
        // the stale case, whereas replace() at npos would throw out_of_range.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::string what = Check(text, records);
        // rfind with position 0 can match only at the start, so this tests for a prefix. The line
        // number that follows is not compared, which lets the shipped file gain or lose lines.
        EXPECT_EQ(what.rfind("content/spell_templates.toml:", 0), 0u) << what;
        // A broken value that is accepted yields an empty message, which fails this check and the
        // one before it.
        EXPECT_NE(what.find(c.expect), std::string::npos) << "got: " << what << "\nwanted: " << c.expect;
    }
}

}  // namespace
}  // namespace hexfall
