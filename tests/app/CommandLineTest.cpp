// Start-up flags as a table of argument lists.
#include <gtest/gtest.h>
#include "app/CommandLine.h"

using namespace hexfall;

namespace {

// Builds the argument array the way main receives it: the program name first and a closing null
// pointer that the count leaves out. The insert has to come before the pointers are taken, because
// it can move the strings. The vector is a by-value copy, so the characters are writable and live
// until the call returns.
ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "hexfall");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return ParseCommandLine(int(args.size()), argv.data());
}

// An unset optional means the flag was not given, which differs from zero: --frames=0 expects 0,
// while a list without --frames expects no value.
struct Good {
    std::vector<std::string> args;
    bool headless;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::optional<int> frames;
    std::string screenshot;
    bool help;
    std::vector<std::string> rest;
};

TEST(CommandLine, UnderstoodArgumentLists) {
    // Options are read up to the first argument that is not one, and from there everything goes to
    // rest untouched, even "--frames x", which would be an error earlier. A leading "--" is
    // dropped, but one after the command is kept. When a flag is repeated the last value wins, and
    // the two long numbers are the largest that uint64_t and a 32-bit int can hold.
    const Good cases[] = {
        {{}, false, {}, "", {}, "", false, {}},
        {{"--headless"}, true, {}, "", {}, "", false, {}},
        {{"--seed", "42", "--frames", "600"}, false, 42u, "", 600, "", false, {}},
        {{"--seed", "18446744073709551615"}, false, UINT64_MAX, "", {}, "", false, {}},
        {{"--seed=7", "--frames=0"}, false, 7u, "", 0, "", false, {}},
        {{"--frames", "2147483647"}, false, {}, "", 2147483647, "", false, {}},
        {{"--data-dir", "/tmp/d", "--screenshot", "out.png"}, false, {}, "/tmp/d", {}, "out.png", false, {}},
        {{"--help"}, false, {}, "", {}, "", true, {}},
        {{"--seed", "1", "--seed", "2"}, false, 2u, "", {}, "", false, {}},
        {{"--headless", "save", "--frames", "x", "-q"}, true, {}, "", {}, "", false, {"save", "--frames", "x", "-q"}},
        {{"run", "--seed", "3"}, false, {}, "", {}, "", false, {"run", "--seed", "3"}},
        {{"--", "--not-a-flag"}, false, {}, "", {}, "", false, {"--not-a-flag"}},
        {{"bench", ""}, false, {}, "", {}, "", false, {"bench", ""}},
        // --data-dir is global: after the command it is still ours, up to a "--".
        {{"save", "show", "--data-dir", "/tmp/d"}, false, {}, "/tmp/d", {}, "", false, {"save", "show"}},
        {{"run", "--data-dir=/tmp/d", "--seed", "3"}, false, {}, "/tmp/d", {}, "", false, {"run", "--seed", "3"}},
        {{"save", "--", "--data-dir", "x"}, false, {}, "", {}, "", false, {"save", "--", "--data-dir", "x"}},
    };
    for (auto& c : cases) {
        ParseResult r = Parse(c.args);
        std::string shown;
        for (auto& a : c.args) shown += a + " ";
        // Stops at the first row that fails to parse, since the fields below are compared for a
        // successful result. The joined arguments tell which row it was.
        ASSERT_TRUE(r.ok()) << shown << "-> " << r.error;
        const CommandLine& cl = r.commandLine;
        EXPECT_EQ(cl.headless, c.headless) << shown;
        EXPECT_EQ(cl.seed, c.seed) << shown;
        EXPECT_EQ(cl.dataDir, c.dataDir) << shown;
        EXPECT_EQ(cl.frames, c.frames) << shown;
        EXPECT_EQ(cl.screenshot, c.screenshot) << shown;
        EXPECT_EQ(cl.help, c.help) << shown;
        EXPECT_EQ(cl.rest, c.rest) << shown;
    }
}

TEST(CommandLine, BadFlagsGiveAnError) {
    // Texts are compared whole, so any change of wording shows here. A following option is not
    // taken as a value, so "--seed --headless" lacks one, yet "-1" is taken and refused as
    // negative. An empty value counts as missing in both spellings. The two "too large" rows are
    // each one above the limit.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"-h"}, "unknown option '-h'"},
        {{"-"}, "unknown option '-'"},
        {{"--seed"}, "option '--seed' needs a value"},
        {{"--seed", "--headless"}, "option '--seed' needs a value"},
        {{"--frames="}, "option '--frames' needs a value"},
        {{"--data-dir"}, "option '--data-dir' needs a value"},
        {{"--screenshot", ""}, "option '--screenshot' needs a value"},
        {{"--seed", "abc"}, "option '--seed': 'abc' is not a whole number"},
        {{"--seed", "12x"}, "option '--seed': '12x' is not a whole number"},
        {{"--seed", " 1"}, "option '--seed': ' 1' is not a whole number"},
        {{"--frames", "1.5"}, "option '--frames': '1.5' is not a whole number"},
        {{"--frames", "-3"}, "option '--frames': '-3' must not be negative"},
        {{"--seed", "-1"}, "option '--seed': '-1' must not be negative"},
        {{"--seed", "18446744073709551616"}, "option '--seed': '18446744073709551616' is too large (at most 18446744073709551615)"},
        {{"--frames", "2147483648"}, "option '--frames': '2147483648' is too large (at most 2147483647)"},
        {{"--headless=yes"}, "option '--headless' takes no value"},
        {{"save", "show", "--data-dir"}, "option '--data-dir' needs a value"},
        {{"run", "--data-dir", "--headless"}, "option '--data-dir' needs a value"},
        {{"save", "show", "--data-dir="}, "option '--data-dir' needs a value"},
    };
    // Printing args[0] needs at least one argument in every row; an empty list would read past the
    // end.
    for (auto& [args, error] : cases) EXPECT_EQ(Parse(args).error, error) << args[0];
}

TEST(CommandLine, UsageNamesEveryFlag) {
    std::string u = Usage();
    // The value placeholders are part of the search, so renaming N or DIR in the help text fails
    // this too.
    for (const char* flag : {"--headless", "--seed N", "--data-dir DIR", "--frames N", "--screenshot PATH", "--help"})
        EXPECT_NE(u.find(flag), std::string::npos) << flag;
}

}  // namespace
