/*
 * Checks the start-spell list in two stages: the command line carries the text through unparsed,
 * and a separate parser turns it into levels by spell name or gives a reason for refusing it.
 */
#include <gtest/gtest.h>
#include "game/RunSettings.h"
#include "app/CommandLine.h"

namespace hexfall {
namespace {

TEST(RunSettings, StartSpellsParseOrNameTheBadEntry) {
    const std::vector<std::string> known = {"Fireball", "Meteor", "Tornado"};
    std::map<std::string, int> out;
    std::string why;
    ASSERT_TRUE(RunSettings::ParseStartSpells("Meteor=5,Tornado=3", known, out, why)) << why;
    EXPECT_EQ(out, (std::map<std::string, int>{{"Meteor", 5}, {"Tornado", 3}}));
    // Each `says` is only a fragment looked for in the reason, so the wording around it may
    // change.
    struct Bad {
        const char* text;
        const char* says;
    } bad[] = {{"Meteor", "not Name=level"},      {"Meteor=", "not Name=level"}, {"=3", "not Name=level"},
               {"Meteor=6", "1 to 5"},          {"Meteor=0", "1 to 5"},        {"Meteor=x", "1 to 5"},
               {"Meteor=5,,Tornado=1", "not"},   {"Meteor=2,Tornado=1,Meteor=5", "'Meteor' is given twice"},   {"Nope=2", "no spell named 'Nope' (known: Fireball, Meteor, Tornado)"}, {"", "empty"}};
    for (const Bad& b : bad) {
        // Starts with one entry so that a partial write shows: in "Meteor=2,Tornado=1,Meteor=5"
        // two good entries precede the duplicate, and storing them before failing would change the
        // size from 1.
        std::map<std::string, int> kept = {{"Fireball", 2}};
        EXPECT_FALSE(RunSettings::ParseStartSpells(b.text, known, kept, why)) << b.text;
        EXPECT_NE(why.find(b.says), std::string::npos) << b.text << ": " << why;
        EXPECT_EQ(kept.size(), 1u) << "a bad list changes nothing";
    }
}

TEST(RunSettings, TheFlagsReachTheCommandLineRaw) {
    const char* argv[] = {"hexfall", "--spells", "Meteor=5", "--no-level-ups"};
    auto r = hexfall::ParseCommandLine(4, const_cast<char**>(argv));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.commandLine.spells, "Meteor=5");
    EXPECT_TRUE(r.commandLine.noLevelUps);
    // The count of 2 ends the arguments right after the flag, so its value is missing and parsing
    // must fail.
    const char* missing[] = {"hexfall", "--spells"};
    EXPECT_FALSE(hexfall::ParseCommandLine(2, const_cast<char**>(missing)).ok());
}

}  // namespace
}  // namespace hexfall
