/*
 * Splits the program's arguments into typed settings and the words of a command. ParseCommandLine
 * reads flags until the first plain word or a "--", then gathers the remainder in rest, still
 * picking out --data-dir before a "--". Numbers go through ParseWhole, which supplies the reason
 * for a refusal. The first error ends parsing, so a caller must test ok() before using the
 * settings.
 */
#include "app/CommandLine.h"
#include <climits>
#include <fmt/format.h>

namespace hexfall {
namespace {

// Digits only: no sign, no spaces, no hex; false on overflow of `max`.
bool ParseWhole(const std::string& text, uint64_t max, uint64_t& out, std::string& why) {
    if (text.empty()) { why = "is empty"; return false; }
    // Tested apart from other non-digits to give a clearer message; a leading '+' gets the general
    // one below.
    if (text[0] == '-') { why = "must not be negative"; return false; }
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') { why = "is not a whole number"; return false; }
        uint64_t d = uint64_t(c - '0');
        // Tested before multiplying, so v cannot wrap. With max 2147483647 and v 214748364, the
        // digit 7 passes because (max - 7) / 10 is 214748364, while 8 gives 214748363 and is
        // refused. This needs max to be at least 9, or max - d itself would wrap.
        if (v > (max - d) / 10) { why = fmt::format("is too large (at most {})", max); return false; }
        v = v * 10 + d;
    }
    // Written only on success; a refused text leaves out as it was.
    out = v;
    return true;
}

}  // namespace

// Kept by hand: an option added to ParseCommandLine needs its line here too. The same text serves
// --help and the message after a bad flag.
std::string Usage() {
    return "Usage: hexfall [options] [command [arguments...]]\n"
           "\n"
           "Options:\n"
           "  --headless         run without window or sound, with a fixed frame time\n"
           "  --seed N           seed the random generator (default: from the clock)\n"
           "  --data-dir DIR     folder for the save file and preferences (default: the user's data folder);\n"
           "                     may also follow the command\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot PATH  save a PNG of the frame given by --frames (default: the first, or with\n"
           "                     --panel the frame the panel has finished opening)\n"
           "  --game             start in the game scene instead of the main menu\n"
           "  --panel NAME       developer aid: open a screen or panel a little before the screenshot,\n"
           "                     playing on copies of the save and preferences (--panel list names them)\n"
           "  --spells LIST      debug: start the run owning spells, given as Name=level,...\n"
           "  --no-level-ups     debug: experience never opens the level-up panel\n"
           "  --server URL       the online leaderboard's address (http://host:port), kept over the\n"
           "                     \"LeaderboardServer\" preference; without either the game is offline\n"
           "  --help             show this text\n"
           "\n"
           "Commands:\n"
           "  save show [--file PATH]            print the save file's members\n"
           "  save set [--file PATH] name=value  change members of the save file\n"
           "  run [--headless] [--seed N] [--duration S] [--bot idle|kite|human] [--invulnerable]\n"
           "      [--upgrades name=level,...] [--report FILE] [--events FILE] [--stress N]\n"
           "                                     play the game scene with a bot (run --help for more)\n"
           "  bench chase [--enemies N]          the chase benchmark\n";
}

ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult r;
    CommandLine& cl = r.commandLine;
    // Returns a copy of the result with the error set; settings read before the error remain in
    // it.
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    // Starts at 1 to pass over the program's name. --help does not stop the loop, so a bad flag
    // after it is still an error.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        if (arg == "--") {  // the rest is not ours, even if it looks like flags
            // The leading "--" itself is dropped: `-- a b` leaves a and b.
            for (++i; i < argc; ++i) cl.rest.emplace_back(argv[i] ? argv[i] : "");
            break;
        }
        // An empty argument counts as a plain word, while a lone "-" goes on to be refused as an
        // unknown option.
        if (arg.empty() || arg[0] != '-') {
            // The command's own words, except the global --data-dir, which may follow the
            // command too (`save show --data-dir D`); after a "--" nothing is ours.
            for (; i < argc; ++i) {
                std::string word = argv[i] ? argv[i] : "";
                if (word == "--") {
                    // Here the "--" is kept, so the command can see it: `run -- x` leaves run,
                    // "--" and x.
                    for (; i < argc; ++i) cl.rest.emplace_back(argv[i] ? argv[i] : "");
                    break;
                }
                if (word == "--data-dir") {
                    // A missing value, an empty one or a following flag is refused, so the
                    // command's own flag is not taken for a folder.
                    if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1] || std::string(argv[i + 1]).rfind("--", 0) == 0)
                        return fail("option '--data-dir' needs a value");
                    cl.dataDir = argv[++i];
                } else if (word.rfind("--data-dir=", 0) == 0) {
                    // 11 is the length of "--data-dir=", so nothing follows the '='.
                    if (word.size() == 11) return fail("option '--data-dir' needs a value");
                    cl.dataDir = word.substr(11);
                } else {
                    cl.rest.push_back(word);
                }
            }
            break;
        }
        std::string name = arg, inlineValue;
        bool hasInline = false;
        // Split at the first '=' only, since a value may hold more: --spells=A=2,B=1 gives the
        // value A=2,B=1.
        if (auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
            hasInline = true;
        }
        bool takesValue = name == "--seed" || name == "--data-dir" || name == "--frames" || name == "--screenshot" ||
                         name == "--panel" || name == "--spells" || name == "--server";
        bool isSwitch = name == "--headless" || name == "--help" || name == "--game" || name == "--no-level-ups";
        if (!takesValue && !isSwitch) return fail(fmt::format("unknown option '{}'", arg));
        if (isSwitch) {
            // `--headless=1` is refused. The choice below ends in help, so a new switch needs its
            // own branch there as well as its name in isSwitch.
            if (hasInline) return fail(fmt::format("option '{}' takes no value", name));
            (name == "--headless"       ? cl.headless
             : name == "--game"         ? cl.startInGame
             : name == "--no-level-ups" ? cl.noLevelUps
                                        : cl.help) = true;
            continue;
        }
        std::string value;
        if (hasInline) {
            value = inlineValue;
        } else {
            // A following flag is not a value: "--seed --headless" lacks the seed.
            if (i + 1 >= argc || !argv[i + 1] || std::string(argv[i + 1]).rfind("--", 0) == 0)
                return fail(fmt::format("option '{}' needs a value", name));
            // One leading '-' is let through, so `--seed -5` reaches ParseWhole and is told it
            // must not be negative. The step forward keeps the value from being read as the next
            // argument.
            value = argv[++i];
        }
        // Catches `--seed=` as well as an empty separate argument.
        if (value.empty()) return fail(fmt::format("option '{}' needs a value", name));
        std::string why;
        uint64_t n = 0;
        if (name == "--seed") {
            if (!ParseWhole(value, UINT64_MAX, n, why)) return fail(fmt::format("option '--seed': '{}' {}", value, why));
            // Optional in the settings, so a given seed of 0 differs from no seed, for which the
            // game uses the clock.
            cl.seed = n;
        } else if (name == "--frames") {
            // The INT_MAX limit makes the narrowing to int below exact.
            if (!ParseWhole(value, uint64_t(INT_MAX), n, why)) return fail(fmt::format("option '--frames': '{}' {}", value, why));
            cl.frames = int(n);
        } else if (name == "--spells") {
            // Kept as raw text because the known spell names come from content that is loaded
            // later.
            cl.spells = value;
        } else if (name == "--data-dir") {
            cl.dataDir = value;
        } else if (name == "--server") {
            cl.server = value;
        } else if (name == "--panel") {
            cl.panel = value;
        } else {
            // What is left is --screenshot. A new option that takes a value needs a branch above,
            // or its value would land here.
            cl.screenshot = value;
        }
    }
    return r;
}

}  // namespace hexfall
