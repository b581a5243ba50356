#pragma once
// `hexfall run`: plays the game scene with a bot instead of a person, and reports on it.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "game/RunMode.h"

namespace hexfall {

struct RunOptions {
    bool headless = false;
    uint64_t seed = 1;
    bool seedGiven = false;      // --seed, here or before the command
    std::string dailyDate;       // --daily: that day's challenge ("YYYY-MM-DD"), its seed and rules
    double duration = 900;       // game seconds; the run also ends at game over
    std::string bot = "kite";
    RunMode mode = RunMode::Timed;  // the enemy source: tier schedule, waves, or the horde
    bool invulnerable = false;
    std::map<std::string, int32_t> upgrades;  // shop upgrade name -> level, this run only
    std::string reportPath;
    std::string eventsPath;
    std::string plotPath;        // an SVG chart of the run's timeline
    std::string recordPath;      // the run's replay file
    int32_t stress = 0;          // keep this many enemies alive, every spell at level 5
    // A PNG of this game second (headless runs draw it offscreen); empty for none.
    std::string screenshotPath;
    double screenshotAt = 0;
    // Headless: the display whose frame times the run is fed, in frames a second, or
    // DisplayFeed::kUneven (0). The run is the same whatever it is.
    int32_t displayHz = 60;
};

struct RunParse {
    RunOptions options;
    std::string error;  // empty when understood
    bool help = false;
};

// `args` are the words after "run". Global flags given before the command (--headless, --seed)
// are the starting values.
RunParse ParseRunOptions(const std::vector<std::string>& args, RunOptions defaults);
std::string RunUsage();

// The shop upgrades a run can set, in save-file order.
const std::vector<std::string>& RunUpgradeNames();

// Exit code: 0 done, 1 content or file error, 2 bad flags (usage printed).
int RunCommand(const std::vector<std::string>& args, RunOptions defaults, std::ostream& out, std::ostream& err);

}  // namespace hexfall
