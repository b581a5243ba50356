/*
 * Runs a table of names through DisplayName::Problem, which returns nothing for a usable name and
 * otherwise a reason.
 */
#include "shared/DisplayName.h"
#include <gtest/gtest.h>

namespace {

TEST(DisplayName, AcceptsOrdinaryNamesAndRefusesTheRestWithAReason) {
    struct Case {
        const char* name;
        const char* problem;  // a word of the reason; null when the name is fine
    };
    // "Al" has 2 characters and "Ada" 3, so 3 is the shortest allowed; 17 are too many. Reserved
    // words are found in any case and with digits standing for letters, as 3 and 4 do in
    // "H3xf4ll". The literal after \x01 is split because the b of "byte" would otherwise be read
    // as part of the hex escape.
    const Case cases[] = {
        {"Ada", nullptr},
        {"kite_runner-7.", nullptr},
        {"Two Words", nullptr},
        {"Mod Squad", nullptr},  // "mod" alone is not reserved
        {"Al", "shorter"},
        {"SeventeenLetters1", "longer"},
        {"tab\tname", "only letters"},
        {"caf\xc3\xa9", "only letters"},  // UTF-8 outside the set
        {"null\x01""byte", "only letters"},
        {"_under", "start with"},
        {"trailing ", "end with a space"},
        {"two  spaces", "two spaces"},
        {"Hexfall", "reserved"},
        {"HEXFALL_team", "reserved"},
        {"H3xf4ll", "reserved"},
        {"adm1n", "reserved"},
        {"The.Moderator", "reserved"},
        {"0fficial", "reserved"},
    };
    for (const Case& c : cases) {
        const auto problem = shared::DisplayName::Problem(c.name);
        if (!c.problem) {
            EXPECT_FALSE(problem) << c.name << ": " << problem.value_or("");
        } else {
            // Stops here when no reason came back, since the next line dereferences it.
            ASSERT_TRUE(problem) << c.name;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << c.name << ": " << *problem;
        }
    }
}

}  // namespace
