// `hexfall run` through the built binary: flags, repeatability, and a report that agrees with
// its own event log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <vector>
#include "scenes/HeroContent.h"
#include "support/ContentCopy.h"
#include "support/HexfallProcess.h"
#include "support/TempDir.h"

namespace {

using Result = testing_support::ProcessResult;
using testing_support::Hexfall;
using testing_support::Slurp;

// The report without its wall-clock figures, which differ between equal runs.
std::string WithoutWallClock(const std::string& report) {
    // Whole lines are dropped, so any other figure printed on the same line as one of these three
    // is left out of the comparison as well.
    std::stringstream in(report), out;
    std::string line;
    while (std::getline(in, line))
        if (line.find("wall_seconds") == std::string::npos && line.find("sim_ms") == std::string::npos &&
            line.find("peak_rss_mb") == std::string::npos)
            out << line << "\n";
    return out.str();
}

// Finds the first whole number stored under the key, with or without spaces after the colon. A
// fraction is cut at the point, so 3.7 reads as 3. A missing key gives -999, a value the counts
// compared here do not take.
long Field(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\":\\s*(-?[0-9]+)"))) return -999;
    return std::stol(m[1]);
}

// Like Field, for the first quoted string under the key; a missing key and an empty string both
// come back as "". The value ends at the next quote, so escaped quotes are not understood.
std::string Text(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\":\\s*\"([^\"]*)\""))) return "";
    return m[1];
}

// A final newline adds no empty entry, so each element of an event log is one event to parse.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

TEST(RunCommand, BadFlagsExitTwoWithTheUsage) {
    testing_support::TempDir dir;
    for (const char* args : {"run --bogus", "run --seed x", "run --seed", "run --duration 0", "run --duration -5",
                             "run --duration ten", "run --bot nobody", "run --upgrades damage=6", "run --upgrades speed=1",
                             "run --upgrades damage", "run --upgrades damage=1,",
                             "run --duration 1 --upgrades damage=1,exp=2,damage=3", "run --duration 1 --upgrades exp=1 --upgrades exp=1", "run --stress 0", "run --duration 1 --stress 20001", "run --report", "run --mode sideways", "run --plot chart.png",
                             "run --display 0", "run --display fast", "run --display 1001",
                             "bench", "bench sprint", "bench chase --enemies 0"}) {
        Result r = Hexfall(dir, std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.err.find("hexfall: "), std::string::npos) << args;
        EXPECT_NE(r.err.find("Usage: hexfall"), std::string::npos) << args;
    }
}

// --spells reads the templates before anything else: broken content there is not a bad flag and
// stops with the content error and exit 1 like every other start; a spell named twice is.
TEST(RunCommand, SpellsFlagTellsBrokenContentFromABadList) {
    testing_support::TempDir dir;
    testing_support::ContentCopy copy;
    copy.Replace("spell_templates.toml", "[[template]]", "[[template]");
    const std::string data = "--data-dir '" + dir.path() + "' ";
    Result broken = Hexfall(dir, data + "--spells Meteor=2 --headless --frames 1", "HEXFALL_DATA='" + copy.path() + "' ");
    EXPECT_EQ(broken.exitCode, 1) << broken.err;
    EXPECT_EQ(broken.err.rfind("hexfall: content/spell_templates.toml:", 0), 0u) << broken.err;
    Result twice = Hexfall(dir, data + "--spells Meteor=2,Tornado=1,Meteor=3 --headless --frames 1");
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_NE(twice.err.find("option '--spells': 'Meteor' is given twice"), std::string::npos) << twice.err;
}

TEST(RunCommand, DurationAndAtNameTheirLimit) {
    testing_support::TempDir dir;
    for (const char* args : {"run --duration 1e30", "run --at 1e30", "run --duration 10000001"}) {
        Result r = Hexfall(dir, std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 2) << args;
        // The message has to state the limit itself: echoing 10000001 back would not match, since
        // its last digit differs.
        EXPECT_NE(r.err.find("10000000"), std::string::npos) << r.err;
    }
}

TEST(RunCommand, ScreenshotThatCannotBeWrittenExitsOne) {
    testing_support::TempDir dir;
    struct Case { std::string flags, message; };
    // The four ways to fail are a target that is a folder, a parent folder that is missing, a
    // place under /proc where no file can be created, and a moment the run never reaches, 30 s
    // into a run of 2 s.
    const Case cases[] = {
        {"--screenshot '" + dir.path() + "'", "cannot write '" + dir.path() + "': it is a folder"},
        {"--screenshot '" + dir.path() + "/missing/shot.png'", "does not exist"},
        {"--screenshot /proc/hexfall-shot.png", "'/proc/hexfall-shot.png'"},
        {"--screenshot '" + dir.path() + "/late.png' --at 30", "the run ended at 2.0 s, before --at 30 s"},
    };
    for (const auto& c : cases) {
        Result r = Hexfall(dir, "--data-dir '" + dir.path() + "' run --headless --duration 2 " + c.flags);
        EXPECT_EQ(r.exitCode, 1) << c.flags;
        EXPECT_NE(r.err.find("hexfall: run: --screenshot: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The same command with a writable target succeeds, which ties the failures above to the
    // screenshot flags and not to the rest of the command line.
    Result ok = Hexfall(dir, "--data-dir '" + dir.path() + "' run --headless --duration 2 --screenshot '" + dir.path() + "/shot.png'");
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() + "/shot.png"));
}

// A screenshot is written whole or not at all, by `run` and by the game alike, and one that
// cannot be written exits 1 with the cause: a full disk (here a file size limit) leaves the old
// picture as it was and no temporary file, and a device, a kernel file or a FIFO is refused
// without opening it (a FIFO would wait for a reader for ever).
TEST(RunCommand, ScreenshotsAreWrittenWholeOrNotAtAll) {
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    const std::string fifo = dir.path() + "/fifo.png", old = dir.path() + "/old.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case { std::string limit, path, message; };
    const Case cases[] = {
        {"trap '' XFSZ; ulimit -f 8; ", old, "File too large"},
        {"", "/dev/full", "it is a device, not a regular file"},
        {"", "/proc/self/status", "no file can be made in '/proc/self'"},
        {"", fifo, "it is a FIFO, not a regular file"},
    };
    for (const char* how : {"run --headless --duration 1 --screenshot", "--headless --frames 2 --screenshot"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(how) + " " + c.path);
            std::ofstream(old, std::ios::trunc) << "the old picture";
            Result r = Hexfall(dir, "--data-dir '" + dir.path() + "' " + how + " '" + c.path + "'", c.limit + "timeout 30 ");
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("'" + c.path + "': "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            EXPECT_EQ(Slurp(old), "the old picture");
            for (const auto& f : fs::directory_iterator(dir.path()))
                EXPECT_EQ(f.path().filename().string().find(".tmp"), std::string::npos) << f.path();
        }
        Result ok = Hexfall(dir, "--data-dir '" + dir.path() + "' " + how + " '" + old + "'");
        EXPECT_EQ(ok.exitCode, 0) << ok.err;
        EXPECT_EQ(Slurp(old).rfind("\x89PNG", 0), 0u) << "the new picture replaced the old";
    }
}

TEST(RunCommand, SameSeedSameRunAndTheReportAgreesWithTheEvents) {
    testing_support::TempDir dir;
    std::string base = "run --headless --duration 45 --bot kite --upgrades damage=2,exp=5";
    auto run = [&](const std::string& seed, const std::string& tag) {
        Result r = Hexfall(dir, base + " --seed " + seed + " --report '" + dir.path() + "/" + tag +
                                    ".json' --events '" + dir.path() + "/" + tag + ".jsonl'");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return std::make_pair(Slurp(dir.path() + "/" + tag + ".json"), Slurp(dir.path() + "/" + tag + ".jsonl"));
    };
    auto [reportA, eventsA] = run("11", "a");
    // The chart of a third copy of run A: drawing it changes nothing in the run.
    Result plotted = Hexfall(dir, base + " --seed 11 --report '" + dir.File("p.json") + "' --plot '" + dir.File("p.svg") + "'");
    ASSERT_EQ(plotted.exitCode, 0) << plotted.err;
    EXPECT_EQ(WithoutWallClock(Slurp(dir.File("p.json"))), WithoutWallClock(reportA));
    std::string svg = Slurp(dir.File("p.svg"));
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    for (const char* key : {"enemies on screen", "hero health", "Fireball"}) EXPECT_NE(svg.find(key), std::string::npos) << key;
    auto [reportB, eventsB] = run("11", "b");
    auto [reportC, eventsC] = run("12", "c");
    ASSERT_FALSE(eventsA.empty());
    EXPECT_EQ(eventsA, eventsB);
    EXPECT_EQ(WithoutWallClock(reportA), WithoutWallClock(reportB));
    EXPECT_NE(Text(reportA, "state_hash"), Text(reportC, "state_hash"));
    EXPECT_NE(eventsA, eventsC);

    // Kills by tier are exactly the death events; the last level-up is the level reached; the
    // game-over event carries the gold.
    std::map<long, long> deaths;
    long bossDeaths = 0, level = 1, gameOvers = 0, gold = -1;
    double lastT = 0;
    for (const std::string& line : Lines(eventsA)) {
        std::string kind = Text(line, "event");
        double t = std::stod(std::regex_replace(line, std::regex("^\\{\"t\":([0-9.]+).*$"), "$1"));
        EXPECT_GE(t, lastT) << line;
        lastT = t;
        if (kind == "death") {
            if (line.find("\"boss\":true") != std::string::npos) ++bossDeaths;
            else ++deaths[Field(line, "tier")];
        } else if (kind == "level_up") {
            EXPECT_EQ(Field(line, "level"), level + 1) << line;
            level = Field(line, "level");
        } else if (kind == "game_over") {
            ++gameOvers;
            gold = Field(line, "gold");
        }
    }
    long total = 0;
    for (long tier = 1; tier <= 7; ++tier) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(reportA, m, std::regex("\"" + std::to_string(tier) + "\":([0-9]+)")));
        EXPECT_EQ(std::stol(m[1]), deaths[tier]) << "tier " << tier;
        total += deaths[tier];
    }
    EXPECT_GT(total, 0);
    EXPECT_EQ(Field(reportA, "kills_total"), total);
    EXPECT_EQ(Field(reportA, "bosses_killed"), bossDeaths);
    EXPECT_EQ(Field(reportA, "level"), level);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(Field(reportA, "gold_earned"), gold);
    EXPECT_GT(Field(reportA, "frames"), 45 * 60 - 1);

    // The tallies agree with the events too: first level-up, hits by source, a sample each 30 s.
    double firstLevelUp = -1;
    std::map<std::string, long> hits;
    double hitAmount = 0;
    for (const std::string& line : Lines(eventsA)) {
        std::string kind = Text(line, "event");
        if (kind == "level_up" && firstLevelUp < 0)
            firstLevelUp = std::stod(std::regex_replace(line, std::regex("^\\{\"t\":([0-9.]+).*$"), "$1"));
        if (kind == "hero_hit") {
            std::string source = Text(line, "source");
            ++hits[source == "tier" ? "tier " + std::to_string(Field(line, "tier")) : source];
            hitAmount += std::stod(std::regex_replace(line, std::regex("^.*\"amount\":([0-9.]+).*$"), "$1"));
        }
    }
    std::smatch m;
    ASSERT_TRUE(std::regex_search(reportA, m, std::regex("\"first_level_up\": ([0-9.]+)")));
    EXPECT_GT(firstLevelUp, 0);
    EXPECT_NEAR(std::stod(m[1]), firstLevelUp, 0.6) << "the run clock and the game clock part only while panels are up";
    for (auto& [source, count] : hits)
        EXPECT_TRUE(std::regex_search(reportA, std::regex("\"" + source + "\": \\{\"count\": " + std::to_string(count) + ",")))
            << source;
    EXPECT_EQ(hits.empty(), reportA.find("\"hits_taken\": {}") != std::string::npos);
    ASSERT_TRUE(std::regex_search(reportA, m, std::regex("\"hit_damage\": \\{\"total\": ([0-9.]+), \"large\": ([0-9.]+)\\}")));
    EXPECT_NEAR(std::stod(m[1]), hitAmount, 0.1 + 1e-4 * hitAmount);
    EXPECT_LE(std::stod(m[2]), std::stod(m[1]));
    size_t samples = 0;
    for (size_t at = reportA.find("{\"t\": "); at != std::string::npos; at = reportA.find("{\"t\": ", at + 1)) ++samples;
    EXPECT_EQ(samples, 2u) << "at the start and at 30 s of a 45 s run";
    ASSERT_TRUE(std::regex_search(reportA, m, std::regex("\"Fireball\": \\{\"damage\": ([0-9.]+)")));
    EXPECT_GT(std::stod(m[1]), 0);
}

// A change that alters the simulation shows here; when it is meant, the new hash goes in with it.
TEST(RunCommand, ShortSeededRunKeepsItsStateHash) {
    testing_support::TempDir dir;
    Result r = Hexfall(dir, "run --headless --seed 1 --duration 30 --bot kite --report '" + dir.path() + "/r.json'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Text(Slurp(dir.path() + "/r.json"), "state_hash"), "eb8b6925094d84fa");
}

// The game runs in frames of its own: fed the frame times of a slow, a fast or an uneven display,
// a seeded run (level-ups, their real-time half second and ramp, the revive offer) ends the same.
TEST(RunCommand, EveryDisplayRateGivesTheSameRun) {
    testing_support::TempDir dir;
    std::string at60;
    for (const char* display : {"60", "30", "144", "uneven"}) {
        std::string report = dir.File(std::string("r") + display + ".json");
        Result r = Hexfall(dir, "run --headless --seed 4 --duration 60 --bot kite --display " + std::string(display) +
                                    " --report '" + report + "'");
        ASSERT_EQ(r.exitCode, 0) << display << ": " << r.err;
        std::string text = WithoutWallClock(Slurp(report));
        EXPECT_GT(Field(text, "level"), 3) << display;
        std::smatch survival, game;
        ASSERT_TRUE(std::regex_search(text, survival, std::regex("\"survival_time\": ([0-9.]+)")));
        ASSERT_TRUE(std::regex_search(text, game, std::regex("\"game_time\": ([0-9.]+)")));
        EXPECT_EQ(survival[1], game[1]) << display << ": the run's clock keeps the game's time";
        if (at60.empty()) at60 = text;
        else EXPECT_EQ(text, at60) << display;
    }
    Result windowed = Hexfall(dir, "run --display 30 --duration 1");
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.err.find("--display needs --headless"), std::string::npos) << windowed.err;
}

// A dense fight at minute five with every damage number on (a run's setting): on the rendered
// frame the hero and its health bar are in plain view, nothing of the crowd, the spells or the
// numbers drawn over them.
TEST(RunCommand, TheHeroAndItsBarStayInViewInADenseFight) {
    testing_support::TempDir dir;
    Result r = Hexfall(dir, "--data-dir '" + dir.path() + "' run --headless --invulnerable --seed 3 --duration 300.5 --at 300 "
                            "--screenshot '" + dir.File("at300.png") + "' --report '" + dir.File("r.json") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string report = Slurp(dir.File("r.json"));
    EXPECT_GT(Field(report, "peak_active_enemies"), 250) << "a dense fight";
    std::smatch m;
    ASSERT_TRUE(std::regex_search(report, m, std::regex("\"screenshot_hero_uncovered\": ([0-9.]+)"))) << report;
    EXPECT_GE(std::stod(m[1]), 0.95);
    EXPECT_NE(r.out.find("the hero and its health bar"), std::string::npos) << r.out;
}

// The idle hero is overrun: the bot turns the revive offer down and the run ends at game over;
// the same run invulnerable lasts its whole duration. Neither leaves a save file behind.
TEST(RunCommand, IdleHeroDiesAfterDecliningTheReviveUnlessInvulnerable) {
    testing_support::TempDir dir, data;
    std::string common = "--data-dir '" + data.path() + "' run --headless --seed 3 --bot idle --duration 400";
    Result mortal = Hexfall(dir, common + " --report '" + dir.File("m.json") + "' --events '" + dir.File("m.jsonl") + "'");
    ASSERT_EQ(mortal.exitCode, 0) << mortal.err;
    std::string report = Slurp(dir.File("m.json")), events = Slurp(dir.File("m.jsonl"));
    EXPECT_EQ(Text(report, "ended"), "game_over");
    size_t offer = events.find("\"event\":\"revive_offer\"");
    size_t over = events.find("\"event\":\"game_over\"");
    ASSERT_NE(offer, std::string::npos);
    ASSERT_NE(over, std::string::npos);
    EXPECT_LT(offer, over);
    EXPECT_EQ(events.find("\"event\":\"revive\""), std::string::npos);
    // The hits and heals before the offer, in order, take the hero's authored health to 0 or
    // below with the last hit and not before it.
    const double health = hexfall::LoadHeroContent().playerMaxHealth;
    std::vector<double> amounts;
    double left = health, lowestBeforeAHit = health;
    for (const std::string& line : Lines(events.substr(0, offer))) {
        std::smatch m;
        if (line.find("\"event\":\"hero_heal\"") != std::string::npos) {
            ASSERT_TRUE(std::regex_search(line, m, std::regex("\"amount\":([0-9.]+)\\}$"))) << line;
            left += std::stod(m[1]);
            continue;
        }
        if (line.find("\"event\":\"hero_hit\"") == std::string::npos) continue;
        ASSERT_TRUE(std::regex_search(line, m, std::regex("\"source\":(\"tier\",\"tier\":[1-7]|\"boss\",\"boss\":[0-9]|\"flower\"),\"amount\":([0-9.]+)\\}$"))) << line;
        amounts.push_back(std::stod(m[2]));
        lowestBeforeAHit = std::min(lowestBeforeAHit, left);
        left -= amounts.back();
    }
    ASSERT_FALSE(amounts.empty());
    // The log keeps four decimals, whose rounding adds up over thousands of lines.
    EXPECT_LE(left, 0.5);
    EXPECT_GT(lowestBeforeAHit, -0.5);

    Result immortal = Hexfall(dir, common + " --invulnerable --report '" + dir.File("i.json") + "' --events '" + dir.File("i.jsonl") + "'");
    ASSERT_EQ(immortal.exitCode, 0) << immortal.err;
    std::string reportI = Slurp(dir.File("i.json"));
    EXPECT_EQ(Text(reportI, "ended"), "duration");
    std::string eventsI = Slurp(dir.File("i.jsonl"));
    EXPECT_EQ(eventsI.find("revive_offer"), std::string::npos);
    // Still hit, and each hit logged as ignored.
    size_t ignored = 0;
    for (const std::string& line : Lines(eventsI))
        if (line.find("\"event\":\"hero_hit\"") != std::string::npos) {
            EXPECT_NE(line.find(",\"ignored\":true}"), std::string::npos) << line;
            ++ignored;
        }
    EXPECT_GT(ignored, amounts.size());
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

// Wave mode: waves clear only when their enemies die, so pushed enemies that drift off for good
// hold a wave open for ever. With the solar aura pushing every half second, an idle hero still
// gets through all nine waves into the endless one.
TEST(RunCommand, WaveRunWithAPushingAuraClearsEveryWave) {
    testing_support::TempDir dir, data;
    Result r = Hexfall(dir, "--data-dir '" + data.path() + "' --spells SolarAura=5 --no-level-ups run --headless --mode waves "
                            "--seed 2 --bot idle --invulnerable --duration 1000 --report '" + dir.File("w.json") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string report = Slurp(dir.File("w.json"));
    EXPECT_EQ(Text(report, "mode"), "waves");
    EXPECT_EQ(Field(report, "wave"), 10) << report;
    // The boss waves (4, 6, 8) each bring their boss once, however many enemies the wave has.
    size_t from = report.find("\"boss_arrivals\": [");
    ASSERT_NE(from, std::string::npos);
    std::istringstream arrivals(report.substr(from + 18, report.find(']', from) - from - 18));
    std::vector<std::string> times;
    for (std::string t; std::getline(arrivals, t, ',');) times.push_back(t);
    ASSERT_GE(times.size(), 3u) << report;
    EXPECT_EQ(std::adjacent_find(times.begin(), times.end()), times.end()) << report;
}

// `--mode horde` plays the timed schedule with the horde's content: in its first half minute,
// with only tier 1 out, far more enemies than tier 1's pool of 200 in a timed run allows.
TEST(RunCommand, HordeRunBringsThousandsWhereATimedRunHasHundreds) {
    testing_support::TempDir dir;
    long peak[2] = {0, 0};
    const char* modes[] = {"timed", "horde"};
    for (int k = 0; k < 2; ++k) {
        std::string report = dir.File(std::string(modes[k]) + ".json");
        Result r = Hexfall(dir, std::string("run --headless --mode ") + modes[k] +
                                    " --seed 1 --bot kite --invulnerable --duration 25 --report '" + report + "'");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string text = Slurp(report);
        EXPECT_EQ(Text(text, "mode"), modes[k]);
        peak[k] = Field(text, "peak_active_enemies");
    }
    EXPECT_LE(peak[0], 200);
    EXPECT_GT(peak[1], 1000);
}

}  // namespace

// A day's challenge is the same run for everyone: shop upgrades all at 5 change nothing in it
// (the state hash, the time, the level, the kills; only the pay, which gold income still
// raises), while the same seed in the timed mode plays differently with them. The idle hero is
// overrun and the run ends with no revive offered.
TEST(RunCommand, DailyIgnoresShopLevelsAndOffersNoRevive) {
    testing_support::TempDir dir, data;
    const std::string all = " --upgrades damage=5,cooldown=5,health=5,movingSpeed=5,goldIncome=5,exp=5,luck=5,revive=5";
    std::map<std::string, std::string> reports;
    for (const std::string name : {"bare", "upgraded"}) {
        std::string args = "--data-dir '" + data.path() + "' run --headless --daily 2027-01-02 --bot idle --duration 400" +
                           (name == "upgraded" ? all : "") + " --report '" + dir.File(name + ".json") + "' --events '" +
                           dir.File(name + ".jsonl") + "'";
        Result r = Hexfall(dir, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("daily=2027-01-02"), std::string::npos) << r.out;
        reports[name] = Slurp(dir.File(name + ".json"));
        const std::string events = Slurp(dir.File(name + ".jsonl"));
        EXPECT_EQ(Text(reports[name], "ended"), "game_over") << name;
        EXPECT_NE(events.find("\"event\":\"game_over\""), std::string::npos) << name;
        EXPECT_EQ(events.find("revive_offer"), std::string::npos) << name;
    }
    const std::string& bare = reports["bare"];
    EXPECT_EQ(Text(bare, "mode"), "daily");
    EXPECT_EQ(Text(bare, "daily"), "2027-01-02");
    EXPECT_EQ(Field(bare, "seed"), 6470678703442478528L) << "the day's pinned seed";
    for (const char* key : {"state_hash", "survival_time", "level", "kills_total", "frames"}) {
        std::smatch a, b;
        std::regex value(std::string("\"") + key + "\": (\"?[0-9a-f.]+\"?)");
        ASSERT_TRUE(std::regex_search(bare, a, value)) << key;
        ASSERT_TRUE(std::regex_search(reports["upgraded"], b, value)) << key;
        EXPECT_EQ(a[1], b[1]) << key;
    }
    EXPECT_GT(Field(reports["upgraded"], "gold_earned"), Field(bare, "gold_earned"));

    Result timed = Hexfall(dir, "run --headless --seed 6470678703442478528 --bot idle --duration 400" + all + " --report '" +
                                    dir.File("timed.json") + "'");
    ASSERT_EQ(timed.exitCode, 0) << timed.err;
    EXPECT_NE(Text(Slurp(dir.File("timed.json")), "state_hash"), Text(bare, "state_hash")) << "upgrades count outside the daily";
    EXPECT_TRUE(std::filesystem::is_empty(data.path())) << "bot runs keep no daily records";
}

TEST(RunCommand, DailyFlagRefusesABadDayAndASecondSayInSeedOrMode) {
    testing_support::TempDir dir;
    struct Case { const char* args; const char* error; };
    const Case cases[] = {
        {"run --headless --daily 2027-02-30", "run: --daily: '2027-02-30': 2027-02 has no day 30"},
        {"run --headless --daily 27-01-02", "run: --daily: '27-01-02' is not a date written YYYY-MM-DD"},
        {"run --headless --daily", "run: option '--daily' needs a value"},
        {"run --headless --daily 2027-01-02 --seed 4", "run: --daily sets the seed: leave out --seed"},
        {"--seed 4 run --headless --daily 2027-01-02", "run: --daily sets the seed: leave out --seed"},
        {"run --headless --mode waves --daily 2027-01-02", "run: --daily plays the timed schedule: leave out --mode"},
    };
    for (const auto& c : cases) {
        Result r = Hexfall(dir, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.err.rfind(std::string("hexfall: ") + c.error + "\n", 0), 0u) << c.args << ": " << r.err;
    }
}
