/*
 * Plays one game run with a bot, or with a person at the window, and writes down how it went.
 * RunCommand turns the arguments into RunOptions, starts PlayRun as a coroutine held by a RunTask,
 * and lets the platform's main loop resume it until it is done; the value it returns becomes the
 * exit code. PlayRun puts the scratch data folder, the run setup and the event recorder in place
 * before it loads the scene, then steps bot, stress load and engine frame by frame. RunLog
 * collects the events pushed to it during those frames, while TakeSample reads the live objects at
 * intervals. Both feed the JSON report, the summary line and the chart, which are made after the
 * loop has ended.
 */
#include "tools/RunCommand.h"
#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <exception>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <utility>
#include <fmt/format.h>
#include "enemies/Enemy.h"
#include "enemies/TimedSpawner.h"
#include "enemies/WaveSpawner.h"
#include "game/GameOverScreen.h"
#include "game/Player.h"
#include "game/RunEvents.h"
#include "game/RunMode.h"
#include "game/RunSetup.h"
#include "meta/DailyChallenge.h"
#include "game/RunStats.h"
#include "platform/render/Camera.h"
#include "game/TimerController.h"
#include "meta/SaveManager.h"
#include "platform/core/Content.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"
#include "platform/core/MainLoop.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Presentation.h"
#include "game/SoundBank.h"
#include "progression/LevelSystem.h"
#include "scenes/ContentCheck.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "game/SceneId.h"
#include "spells/SpellRecord.h"
#include "spells/SpellManager.h"
#include "tools/Bot.h"
#include "tools/DebugOverlay.h"
#include "tools/FrameTimes.h"
#include "tools/DisplayFeed.h"
#include "tools/HeroVisibility.h"
#include "tools/RunPlot.h"
#include "tools/ScratchFolder.h"
#include "tools/StateHash.h"
#include "tools/StressDriver.h"
#include "tools/ReplayCapture.h"
#include "tools/RunScene.h"
#include "game/RunEnd.h"
#include "platform/io/AtomicFile.h"

namespace hexfall {

namespace {

using Clock = std::chrono::steady_clock;

// Takes plain digits only: no sign, space or fraction, and no empty text. `out` is written on
// success alone, so a failed call leaves the caller's value as it was. Twenty characters is the
// length of the largest 64-bit number. With max 5, "12" gives v = 1, then 12, and is refused.
bool ParseCount(const std::string& text, uint64_t max, uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        uint64_t d = uint64_t(c - '0');
        // Tested before multiplying, because unsigned overflow would wrap silently to a small
        // number that passes the max check. At v = 1844674407370955161 a next digit of 5 just
        // reaches UINT64_MAX and passes; a 6 lowers the quotient by one and is refused.
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
        if (v > max) return false;
    }
    out = v;
    return true;
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\', out += c;
        else if (uint8_t(c) < 0x20) out += fmt::format("\\u{:04x}", int(c));
        else out += c;
    }
    return out + "\"";
}

// Collects what the report needs and writes the event log as it goes.
class RunLog : public RunEventRecorder {
public:
    // Opened by PlayRun when --events is given. While it is closed, Record still keeps its counts
    // and skips the text.
    std::ofstream file;
    std::map<int32_t, int64_t> kills;  // by tier, ordinary enemies
    int64_t bossKills = 0;
    bool gameOver = false;
    // Stays 0 until a GameOver event brings the amount.
    int32_t gold = 0;
    // Game seconds, in the order the events came.
    std::vector<double> levelUps, bosses, bossDeaths;
    std::map<int32_t, double> tierEnded;  // tier -> game seconds
    std::map<std::string, double> learnedAt, maxedAt;  // spell -> game seconds
    // Health the hero lost (or would have), in all and in hits of at least 5 % of its maximum:
    // threats rather than attrition.
    double hitAmount = 0, largeHitAmount = 0, healed = 0;
    // Marks for the chart, which PlayRun hands over at the end.
    std::vector<RunMark> uniques;

    // Two halves: the first keeps the numbers for the report and chart, the second writes the
    // event as one JSON line. A new figure for the report belongs above the is_open check, or it
    // would be gathered only in runs with --events.
    void Record(const RunEvent& e) override {
        if (e.kind == RunEvent::Kind::Death) {
            if (e.boss) ++bossKills, bossDeaths.push_back(e.t);
            else ++kills[e.tier];
        }
        if (e.kind == RunEvent::Kind::LevelUp) levelUps.push_back(e.t);
        if (e.kind == RunEvent::Kind::BossSpawn) bosses.push_back(e.t);
        // emplace keeps the value a key already has, so this map and the two below hold the first
        // time something happened, even if the event comes again.
        if (e.kind == RunEvent::Kind::TierEnded) tierEnded.emplace(e.tier, e.t);
        if (e.kind == RunEvent::Kind::SpellLearned || e.kind == RunEvent::Kind::UniqueUnlocked) learnedAt.emplace(e.spell, e.t);
        // Both kinds are looked at because a spell may be learned at level 5 outright, with no
        // upgrade event to follow.
        if ((e.kind == RunEvent::Kind::SpellLearned || e.kind == RunEvent::Kind::SpellUpgraded) && e.level >= 5)
            maxedAt.emplace(e.spell, e.t);
        if (e.kind == RunEvent::Kind::HeroHeal) healed += e.amount;
        if (e.kind == RunEvent::Kind::UniqueUnlocked) uniques.push_back({e.t, e.spell});
        if (e.kind == RunEvent::Kind::HeroHit) {
            hitAmount += e.amount;
            // The threshold uses the maximum health at the moment of the hit: with 200 it is 10,
            // and the same blow may be small later in the run. Without a hero the hit still counts
            // in the total but not as large.
            Player* hero = Player::Instance();
            if (hero && e.amount >= 0.05f * hero->EffectiveMaxHealth()) largeHitAmount += e.amount;
        }
        if (e.kind == RunEvent::Kind::GameOver) {
            gameOver = true;
            gold = e.gold;
        }
        if (!file.is_open()) return;
        // The object is left open here; the cases below append their fields and the closing brace
        // is written last. Doubled braces are fmt's way to print one. A line starts like
        // {"t":12.5000,"event":"...".
        std::string line = fmt::format("{{\"t\":{:.4f},\"event\":\"{}\"", e.t, RunEvents::Name(e.kind));
        switch (e.kind) {
            case RunEvent::Kind::Spawn:
            case RunEvent::Kind::BossSpawn:
            case RunEvent::Kind::TierEnded: line += fmt::format(",\"tier\":{}", e.tier); break;
            case RunEvent::Kind::Death:
                line += fmt::format(",\"tier\":{}", e.tier);
                if (e.boss) line += ",\"boss\":true";
                break;
            case RunEvent::Kind::LevelUp: line += fmt::format(",\"level\":{}", e.level); break;
            case RunEvent::Kind::SpellLearned:
            case RunEvent::Kind::SpellUpgraded: line += fmt::format(",\"spell\":{},\"level\":{}", JsonString(e.spell), e.level); break;
            case RunEvent::Kind::UniqueUnlocked: line += fmt::format(",\"spell\":{}", JsonString(e.spell)); break;
            case RunEvent::Kind::GameOver: line += fmt::format(",\"time\":{:.4f},\"gold\":{}", e.time, e.gold); break;
            case RunEvent::Kind::HeroHeal: line += fmt::format(",\"amount\":{:.4f}", e.amount); break;
            case RunEvent::Kind::HeroHit:
                switch (e.source.kind) {
                    case HitSource::Kind::Tier: line += fmt::format(",\"source\":\"tier\",\"tier\":{}", e.source.index); break;
                    case HitSource::Kind::Boss: line += fmt::format(",\"source\":\"boss\",\"boss\":{}", e.source.index); break;
                    case HitSource::Kind::Flower: line += ",\"source\":\"flower\""; break;
                    case HitSource::Kind::Other: line += ",\"source\":\"other\""; break;
                }
                line += fmt::format(",\"amount\":{:.4f}", e.amount);
                if (e.ignored) line += ",\"ignored\":true";
                break;
            // Other kinds are written with their time and name alone.
            default: break;
        }
        file << line << "}\n";
    }
};

// Ties the recorder's registration to a scope, so that each way out of PlayRun unregisters it. It
// must be declared after the recorder it installs: locals die in reverse order, and the global
// pointer has to be cleared while the recorder still exists.
struct InstallGuard {
    explicit InstallGuard(RunEventRecorder* r) { RunEvents::Install(r); }
    ~InstallGuard() { RunEvents::Install(nullptr); }
};

// The setup is read when the scene is built; later scenes of the process get the usual one.
struct SetupGuard {
    explicit SetupGuard(const RunSetup& s) { SetRunSetup(s); }
    ~SetupGuard() { SetRunSetup(RunSetup{}); }
};

// As --mode spells it.
const char* ModeName(RunMode mode) {
    // Without a default case the compiler can warn when a new mode is not handled. Timed leaves
    // the switch so that the function ends in a return on every path.
    switch (mode) {
        case RunMode::Waves: return "waves";
        case RunMode::Horde: return "horde";
        case RunMode::Daily: return "daily";
        case RunMode::Timed: break;
    }
    return "timed";
}

// The run as a coroutine, so that all of its state (engine, scene, bot, report) lives in the
// coroutine's frame on the heap: a window's run gives each display frame back to the platform's
// main loop, which in a browser page is its animation frames and never returns to the caller.
class RunTask {
public:
    struct promise_type {
        int result = 0;
        // Holds an exception that left the coroutine's body until Resume throws it to the caller.
        std::exception_ptr failure;
        RunTask get_return_object() { return RunTask(platform::co::coroutine_handle<promise_type>::from_promise(*this)); }
        // Nothing of PlayRun runs until the first Resume. Its parameters are in the frame by then:
        // the options as a copy, the two streams as references, which therefore have to outlive
        // the task.
        platform::co::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame, and the promise in it, alive. Without
        // this, done() and result() would read freed memory, and the destructor would destroy the
        // frame a second time.
        platform::co::suspend_always final_suspend() noexcept { return {}; }
        void return_value(int code) { result = code; }
        void unhandled_exception() { failure = std::current_exception(); }
    };
    explicit RunTask(platform::co::coroutine_handle<promise_type> h) : handle_(h) {}
    // The source is left with an empty handle, so one task alone destroys the frame. A task that
    // was moved from may only be destroyed: Resume and result need a handle.
    RunTask(RunTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    RunTask(const RunTask&) = delete;
    // Destroying a suspended frame also runs the destructors of the locals alive in it, so a run
    // dropped halfway still releases its engine and guards.
    ~RunTask() {
        if (handle_) handle_.destroy();
    }
    // Runs to the next display frame's end; false once the run is over.
    bool Resume() {
        // Resuming a finished coroutine is undefined, so a further call after the end just returns
        // false.
        if (!handle_.done()) handle_.resume();
        // The exchange empties the slot, so a failure is thrown once and not again by a later
        // call.
        if (handle_.promise().failure) std::rethrow_exception(std::exchange(handle_.promise().failure, nullptr));
        return !handle_.done();
    }
    // Meaningful once Resume has returned false; before that it is the initial 0.
    int result() const { return handle_.promise().result; }

private:
    platform::co::coroutine_handle<promise_type> handle_;
};

// Declared ahead because RunCommand needs it, while the body comes last, in a second unnamed
// namespace that is the same one to the compiler.
RunTask PlayRun(RunOptions opt, std::ostream& out, std::ostream& err);

// A daily date replaces the whole setup made from the mode. The date is dereferenced unchecked,
// which relies on ParseRunOptions having stored a text that parses. The seed goes in last and
// holds for both cases; for a daily run the parser has already put the day's seed into the
// options.
RunSetup SetupOf(const RunOptions& opt) {
    RunSetup setup = RunSetup::OfMode(opt.mode);
    if (!opt.dailyDate.empty()) {
        std::string why;
        // Bot runs rank nothing: they never touch the player's records.
        setup = RunSetup::Daily(*ParseDailyDate(opt.dailyDate, why), false);
    }
    setup.seed = opt.seed;
    return setup;
}

// Upgrades not named in the map keep the level the save has. A name without a branch here is
// passed over silently, so this chain and RunUpgradeNames must change together.
void ApplyUpgrades(SaveManager& s, const std::map<std::string, int32_t>& ups) {
    for (auto& [name, level] : ups) {
        if (name == "damage") s.damageUpgradeLevel = level;
        else if (name == "cooldown") s.cooldownUpgradeLevel = level;
        else if (name == "health") s.healthUpgradeLevel = level;
        else if (name == "movingSpeed") s.movingSpeedUpgradeLevel = level;
        else if (name == "goldIncome") s.goldIncomeUpgradeLevel = level;
        else if (name == "exp") s.expUpgradeLevel = level;
        else if (name == "luck") s.luckUpgradeLevel = level;
        else if (name == "revive") s.ownRevive = level;
    }
}

// Every 5 game seconds for the chart; the report keeps every sixth (30 s).
constexpr double kSampleStep = 5;
// The timeline takes samples 0, 6, 12 and so on by index. The extra sample added at a run's end
// therefore shows in the report only when its index happens to be a multiple of six; the chart
// gets them all.
constexpr int kReportEvery = 6;
// Texts made in a run's first seconds (the HUD, the first damage numbers' glyphs) do not count as play.
constexpr double kTextWarmSeconds = 3;

// Reads the state as it is after a frame. `plot` is not const because a spell seen for the first
// time gets its column there.
RunSample TakeSample(platform::Engine& engine, Bot& bot, const RunLog& log, RunPlotData& plot) {
    RunSample s;
    s.t = engine.time();
    s.taken = log.hitAmount;
    s.healed = log.healed;
    // Half the view's size in world units: an orthographicSize of 5 at an aspect of 1.6 gives 8 by
    // 5. Without a main camera the view shrinks to a point at the origin, so on_screen is
    // practically 0.
    platform::Vec2 eye{0, 0}, half{0, 0};
    if (platform::Camera* cam = platform::Camera::main) {
        eye = cam->object().position().xy();
        half = {cam->orthographicSize * cam->aspect(), cam->orthographicSize};
    }
    for (Enemy* e : bot.enemies(engine)) {
        if (!e->object().activeInHierarchy()) continue;
        ++s.enemies;
        platform::Vec2 p = e->object().position().xy();
        // Tests the enemy's position, not its outline: one whose edge shows while its centre is
        // outside is not counted.
        if (std::fabs(p.x - eye.x) <= half.x && std::fabs(p.y - eye.y) <= half.y) ++s.onScreen;
    }
    if (Player* p = Player::Instance()) {
        // Health below zero is recorded as 0.
        s.health = std::max(0.0f, p->playerHealth);
        s.maxHealth = p->playerMaxHealth;
    }
    if (LevelSystem* l = LevelSystem::Registered()) s.level = l->currentLevel;
    if (RunStats* stats = RunStats::Registered()) {
        s.kills = stats->kills;
        for (auto& d : stats->damageBySpell) {
            std::string name = RunStats::SpellName(d);
            // A spell's place in plot.spells is its column in the damage list of each sample. If
            // two names are known and a third turns up, k is 2, the name is appended and this
            // sample's list grows to three, with zeros in any gap. Earlier samples keep their
            // shorter lists, so a reader must take a missing column as zero. k is worked out
            // before push_back, which can invalidate the iterator.
            auto it = std::find(plot.spells.begin(), plot.spells.end(), name);
            size_t k = size_t(it - plot.spells.begin());
            if (it == plot.spells.end()) plot.spells.push_back(name);
            if (s.damage.size() <= k) s.damage.resize(k + 1, 0.0);
            s.damage[k] = d.amount;
        }
    }
    return s;
}

// The peak belongs to the whole process since it started, not to this run alone. A reading of
// 262144 gives 256. The struct starts zeroed, so a failed call reports 0.
double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

// The names --upgrades accepts. The list is built once, on the first call, and the reference stays
// valid for the rest of the program.
const std::vector<std::string>& RunUpgradeNames() {
    static const std::vector<std::string> names = {"damage", "cooldown", "health", "movingSpeed",
                                                   "goldIncome", "exp", "luck", "revive"};
    return names;
}

// The most enemies a stress run keeps alive. The crowd's cost grows faster than its size: on
// the development machine (Release) 20,000 ran 3 game seconds in 8.8 s of stepping, 40,000 in
// 26 s, 100,000 in 142 s. The cap keeps a run above a game second per ten wall seconds with room.
constexpr uint64_t kMaxStress = 20000;

// Printed to the normal output for --help and to the error output after a bad option. The stress
// cap comes from its constant; the other defaults and limits are typed into the text, so a change
// to RunOptions, the parser or the caller's defaults needs an edit here too.
std::string RunUsage() {
    return "Usage: hexfall [global options] run [options]\n"
           "\n"
           "Plays the game scene with a bot.\n"
           "  --headless             no window or sound, fixed 1/60 s frames, as fast as possible\n"
           "  --seed N               random seed (default 1); equal seeds and flags give equal runs\n"
           "  --duration SECONDS     game seconds to play (default 900); the run also ends at game over\n"
           "  --bot NAME             idle (never moves), kite (runs from the crowd; default) or human\n"
           "                         (sees the screen only, reacts in 0.25 s, aims 20 deg off, no recipes),\n"
           "                         or none (in a window: you play)\n"
           "  --mode MODE            timed (the tier schedule; default), waves, or horde (the tier schedule\n"
           "                         with content/horde.toml's many weaker enemies)\n"
           "  --daily YYYY-MM-DD     that day's daily challenge: its seed, the timed schedule, no shop\n"
           "                         upgrades and no revive (not with --seed or --mode)\n"
           "  --invulnerable         the hero takes no damage\n"
           "  --upgrades LIST        shop upgrade levels for this run, e.g. damage=3,luck=1 (0 to 5);\n"
           "                         names: damage cooldown health movingSpeed goldIncome exp luck revive\n"
           "  --report FILE          write a JSON report at the end\n"
           "  --events FILE          write one JSON line per game event\n"
           "  --plot FILE.svg        draw the run's timeline (enemies, health, level-ups, bosses, damage)\n"
           "  --record FILE          keep the run's replay (hexfall replay FILE --verify plays it again)\n"
           "  --stress N             keep N enemies alive (at most " + std::to_string(kMaxStress) + ") and own every spell at level 5\n"
           "  --screenshot PATH      save a PNG of the game at the time given by --at (headless too) and\n"
           "                         say how much of the hero and its health bar it shows uncovered\n"
           "  --at SECONDS           game second of the screenshot (default 0)\n"
           "  --display HZ           headless: feed the frame times of an HZ display (default 60), or\n"
           "                         'uneven' ones; the game runs in 1/60 s frames whatever it is fed\n";
}

// About four months of game time: far beyond any run, and the frame counts stay small.
constexpr double kMaxRunSeconds = 1e7;

// Flags overwrite the given defaults from left to right, so the last of a repeated flag wins,
// except that --upgrades refuses a name given twice. The first mistake stops the parsing: a
// non-empty `error` marks the result as failed, and its options may be half filled. --help does
// not stop it, so a bad option after it is still reported.
RunParse ParseRunOptions(const std::vector<std::string>& args, RunOptions defaults) {
    RunParse r;
    r.options = std::move(defaults);
    RunOptions& o = r.options;
    auto fail = [&](std::string m) {
        r.error = std::move(m);
        return r;
    };
    std::set<std::string> upgradesGiven;  // over every --upgrades: one level per name
    bool modeGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") { r.help = true; continue; }
        if (a == "--headless") { o.headless = true; continue; }
        if (a == "--invulnerable") { o.invulnerable = true; continue; }
        // An option with a value has to be listed here and also have a branch below. The last
        // branch takes whatever is left for --upgrades, so a name added here alone would have its
        // value read as a list of upgrades.
        bool takes = a == "--seed" || a == "--duration" || a == "--bot" || a == "--upgrades" || a == "--report" ||
                     a == "--events" || a == "--stress" || a == "--screenshot" || a == "--at" || a == "--mode" || a == "--plot" ||
                     a == "--display" || a == "--daily" || a == "--record";
        if (!takes) return fail(fmt::format("run: unknown option '{}'", a));
        // A following word that starts with two dashes counts as the next option: "--report
        // --headless" complains about --report instead of writing a file called --headless. A
        // single dash gets through, so "-5" reaches the option's own check.
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
            return fail(fmt::format("run: option '{}' needs a value", a));
        const std::string& v = args[++i];
        uint64_t n = 0;
        if (a == "--seed") {
            if (!ParseCount(v, UINT64_MAX, n)) return fail(fmt::format("run: --seed '{}' is not a whole number", v));
            // seedGiven lets the check against --daily tell an explicit seed from the default,
            // even when the numbers are equal.
            o.seed = n;
            o.seedGiven = true;
        } else if (a == "--daily") {
            std::string why;
            auto date = ParseDailyDate(v, why);
            if (!date) return fail(fmt::format("run: --daily: {}", why));
            // Kept as text made from the parsed date, not as typed. The later places that parse it
            // again rely on that and do not check the result.
            o.dailyDate = DailyDateText(*date);
        } else if (a == "--duration") {
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // strtod stops at the first character it cannot use, so "90s" leaves `end` at the s
            // and is refused. It also accepts "inf" and "nan", and nan would slip through both
            // comparisons, hence isfinite. "1e3" is fine and means 1000.
            if (!end || *end || !std::isfinite(d) || d <= 0 || d > kMaxRunSeconds)
                return fail(fmt::format("run: --duration '{}' must be a number of seconds above 0 and at most {}", v, kMaxRunSeconds));
            o.duration = d;
        } else if (a == "--bot") {
            // Made only to see whether the name is known, then dropped. PlayRun makes the bot that
            // plays, with the final seed.
            if (!MakeBot(v)) return fail(fmt::format("run: unknown bot '{}' (idle, kite, human, none)", v));
            o.bot = v;
        } else if (a == "--mode") {
            // "daily" is not accepted here although ModeName can spell it: a daily run needs a
            // date, which --daily brings.
            if (v == "timed") o.mode = RunMode::Timed;
            else if (v == "waves") o.mode = RunMode::Waves;
            else if (v == "horde") o.mode = RunMode::Horde;
            else return fail(fmt::format("run: unknown mode '{}' (timed, waves, horde)", v));
            modeGiven = true;
        } else if (a == "--display") {
            // The uneven feed shares the field with the rates, as a special value. ParseCount lets
            // 0 through, so it is ruled out separately.
            if (v == "uneven") o.displayHz = DisplayFeed::kUneven;
            else if (ParseCount(v, 1000, n) && n > 0) o.displayHz = int32_t(n);
            else return fail(fmt::format("run: --display '{}' must be a rate of 1 to 1000 frames a second, or uneven", v));
        } else if (a == "--stress") {
            // 0 is refused because a stress of 0 is how the options say that there is no load. The
            // cap makes the cast to 32 bits fit.
            if (!ParseCount(v, kMaxStress, n) || n == 0) return fail(fmt::format("run: --stress '{}' must be 1 to {}", v, kMaxStress));
            o.stress = int32_t(n);
        } else if (a == "--report") {
            o.reportPath = v;
        } else if (a == "--screenshot") {
            o.screenshotPath = v;
        } else if (a == "--at") {
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // Unlike --duration this may be 0: the picture is then taken after the first display
            // frame.
            if (!end || *end || !std::isfinite(d) || d < 0 || d > kMaxRunSeconds)
                return fail(fmt::format("run: --at '{}' must be a number of seconds from 0 to {}", v, kMaxRunSeconds));
            o.screenshotAt = d;
        } else if (a == "--record") {
            o.recordPath = v;
        } else if (a == "--events") {
            o.eventsPath = v;
        } else if (a == "--plot") {
            // At least five characters, so that something stands before the ending: "a.svg"
            // passes, ".svg" does not. The comparison is case-sensitive.
            if (v.size() < 5 || v.compare(v.size() - 4, 4, ".svg") != 0)
                return fail(fmt::format("run: --plot '{}' must name an .svg file", v));
            o.plotPath = v;
        } else {  // --upgrades
            size_t at = 0;
            // For "damage=3,luck=1" the comma is at 8, so the first item is "damage=3" and the
            // next search starts at 9, finds no comma and ends with "luck=1". The <= lets a
            // trailing comma yield one more, empty item, which is then refused instead of being
            // ignored.
            while (at <= v.size()) {
                size_t comma = v.find(',', at);
                std::string item = v.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                size_t eq = item.find('=');
                // Without '=' this is the whole item, and the check of `eq` below rejects it. An
                // item like "damage=" passes that check and fails in ParseCount, which takes no
                // empty text.
                std::string name = item.substr(0, eq);
                auto& names = RunUpgradeNames();
                if (eq == std::string::npos || std::find(names.begin(), names.end(), name) == names.end())
                    return fail(fmt::format("run: --upgrades: '{}' is not name=level with a known name", item));
                if (!ParseCount(item.substr(eq + 1), 5, n))
                    return fail(fmt::format("run: --upgrades: level of '{}' must be 0 to 5", name));
                if (!upgradesGiven.insert(name).second) return fail(fmt::format("run: --upgrades: '{}' is given twice", name));
                // Replaces a level from the defaults for this name; defaults for other names
                // remain.
                o.upgrades[name] = int32_t(n);
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
        }
    }
    // Conflicts between options are looked at after the loop, so the order in which they were
    // typed makes no difference.
    if (!o.dailyDate.empty()) {
        // The day names the seed and the rules; a second say in them is a mistake, not a wish.
        if (o.seedGiven) return fail("run: --daily sets the seed: leave out --seed");
        if (modeGiven) return fail("run: --daily plays the timed schedule: leave out --mode");
        std::string why;
        // Stored in the ordinary seed field, so that the bot, the engine's random numbers, the
        // setup, the report and the summary all use the day's seed.
        o.seed = DailySeed(*ParseDailyDate(o.dailyDate, why));
    }
    if (!o.recordPath.empty() && o.stress > 0) return fail("run: --record cannot keep a --stress run: its load is not the player's input");
    if (o.headless && o.bot == "none") return fail("run: --bot none needs a window: someone has to play");
    // Compares the value, not whether the flag was given: --display 60 in a window passes, as it
    // equals the usual rate.
    if (!o.headless && o.displayHz != 60) return fail("run: --display needs --headless (a window's display gives its own frame times)");
    return r;
}

// Returns 2 for bad options, 0 for --help, and otherwise what PlayRun returned: 0 for success, 1
// for a failure. An error is reported even when --help was given as well.
int RunCommand(const std::vector<std::string>& args, RunOptions defaults, std::ostream& out, std::ostream& err) {
    RunParse parsed = ParseRunOptions(args, std::move(defaults));
    if (!parsed.error.empty()) {
        err << "hexfall: " << parsed.error << "\n\n" << RunUsage();
        return 2;
    }
    if (parsed.help) {
        out << RunUsage();
        return 0;
    }
    // Shared because the main loop's callback keeps its own hold on the task, which has to live as
    // long as the loop may call it, while RunTask itself cannot be copied. The coroutine refers to
    // `out` and `err`, so the caller must keep both alive for the run.
    auto run = std::make_shared<RunTask>(PlayRun(std::move(parsed.options), out, err));
    platform::RunMainLoop([run] { return run->Resume(); });
    return run->result();
}

namespace {

// Returns 0, or 1 after saying on `err` what failed. The order of the locals matters: they die in
// reverse at any co_return, so the presentation goes before the engine it draws, and the engine
// before the hook, the recorder, the setup and the scratch folder it ran on.
RunTask PlayRun(RunOptions opt, std::ostream& out, std::ostream& err) {
    auto wallStart = Clock::now();
    if (!opt.screenshotPath.empty()) {
        // Asked before anything is played, so a mistyped path does not cost the length of a run.
        if (std::string why = platform::Presentation::ScreenshotPathProblem(opt.screenshotPath); !why.empty()) {
            err << "hexfall: run: --screenshot: cannot write '" << opt.screenshotPath << "': " << why << "\n";
            co_return 1;
        }
    }
    // Only ContentError is turned into a message and exit code 1. Other exceptions end up in the
    // promise and are thrown again by RunTask::Resume.
    try {
        CheckGameContent();
    } catch (const platform::ContentError& e) {
        err << "hexfall: " << e.what() << "\n";
        co_return 1;
    }

    RunLog log;
    if (!opt.eventsPath.empty()) {
        // Opened before the run, because events are written as they happen. The report and chart
        // files are opened after it.
        log.file.open(opt.eventsPath, std::ios::trunc);
        if (!log.file) {
            err << "hexfall: run: cannot write events to '" << opt.eventsPath << "'\n";
            co_return 1;
        }
    }
    ScratchFolder scratch;  // the run reads no save and leaves none behind
    if (scratch.path().empty()) {
        err << "hexfall: run: cannot make a scratch data folder\n";
        co_return 1;
    }
    platform::SetDataFolder(scratch.path());
    SetupGuard setup(SetupOf(opt));
    InstallGuard guard(&log);
    // The replay: taken as the game-over panel comes, or at the end of the last frame.
    std::optional<Replay> replay;
    // The hook set further down refers to locals of this frame. Clearing it on every way out,
    // early returns included, keeps a later run end in the same process from calling into a frame
    // that is gone.
    struct HookGuard {
        ~HookGuard() { RunEnd::onEnded = nullptr; }
    } hookGuard;

    std::unique_ptr<Bot> bot = MakeBot(opt.bot, opt.seed);
    std::unique_ptr<StressDriver> stress;
    if (opt.stress > 0) stress = std::make_unique<StressDriver>(opt.stress);

    platform::Engine engine;
    platform::PhysicsWorld physics(engine);
    // Seeded before the scene is loaded, so that random draws made while building it repeat as
    // well. The bot got the same seed separately when it was made.
    engine.random().Seed(opt.seed);
    SoundBank::SetRenderSamples(!opt.headless);
    if (!opt.recordPath.empty())
        RunEnd::onEnded = [&] {
            // The first capture is kept. The fallback after the main loop makes the same test, so
            // a replay taken here is not replaced by one from a later state.
            if (!replay) replay = CaptureThisRun(engine, UtcNow());
            return opt.recordPath;
        };

    std::unique_ptr<platform::Presentation> presentation;
    // Written by the onRender hook and set to 0 before each draw, so it stays 0 in runs without a
    // hook.
    double renderMs = 0;
    if (opt.headless && !opt.screenshotPath.empty()) {
        // Headless with a picture: the offscreen renderer draws only when the moment comes.
        platform::PresentationConfig config;
        config.headless = true;
        presentation = std::make_unique<platform::Presentation>(engine, config);
    }
    if (!opt.headless) {
        platform::PresentationConfig config;
        presentation = std::make_unique<platform::Presentation>(engine, config);
        // Set for windows only. Headless runs leave the hook empty, and the report later takes
        // this as the sign that no frames were drawn during play.
        engine.onRender = [&] {
            auto t0 = Clock::now();
            presentation->Render();
            renderMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        };
        DebugOverlay::Create(engine);
    }

    RunSceneSettings scene;
    // Called while the scene is being built, so the levels are in the save before play begins.
    scene.shop = [&opt](SaveManager& save) { ApplyUpgrades(save, opt.upgrades); };
    scene.invulnerable = opt.invulnerable;
    scene.onceBuilt = [&stress] {
        if (stress) stress->Prepare();
    };
    // The builder holds a reference to `scene`, not a copy: the settings must be complete before
    // the load below and stay alive while the engine may build the scene.
    engine.RegisterScene(kGameScene, [&scene](platform::Engine& e) { BuildRunScene(e, scene); });
    try {
        engine.LoadSceneNow(kGameScene);
    } catch (const platform::ContentError& e) {
        err << "hexfall: " << e.what() << "\n";
        co_return 1;
    }

    FrameTimes simMs;
    size_t peakEnemies = 0;
    uint64_t textsInPlay = 0;
    uint64_t frames = 0;
    // A run that stops the clock for good (a panel nobody answers) still ends.
    const uint64_t frameLimit = uint64_t(opt.duration * 60.0 * 3.0) + 36000;
    // The reason unless something else ends the run, which is why reaching the duration below sets
    // no text.
    std::string ended = "duration";
    // Two flags, so that the end can tell a picture that failed from a moment that never came.
    bool shotTried = false, shotTaken = false;
    HeroVisibility heroShown;  // in the screenshot
    RunPlotData plot;
    double nextSample = 0;  // the first after the first frame, when the hero is up
    DisplayFeed display(opt.displayHz);
    bool over = false;
    try {
        while (!over) {
            // In a window this value is replaced two steps down by the real time since the last
            // frame.
            double dt = display.NextFrameSeconds();
            if (presentation) {
                // `over` stays false here; the text "window_closed" alone tells the code after the
                // loop not to settle the run.
                if (!presentation->PumpEvents()) { ended = "window_closed"; break; }
                if (!opt.headless) dt = presentation->FrameDelta(engine.targetFrameRate);
                if (presentation->paused()) {
                    // Without handing the frame back, a paused window would spin inside a single
                    // Resume, and the main loop would get no turn until the pause ended.
                    if (!opt.headless) co_await platform::co::suspend_always{};
                    continue;
                }
            }
            // The frames this display frame makes due, each with the bot's input and the checks
            // after it, as if each were a display frame of its own.
            const int due = engine.FramesDue(dt);
            double displaySimMs = 0;
            // `over` also cuts the batch short: if three frames are due and the first brings the
            // game over, the other two are not run, so the display rate does not change where a
            // run ends.
            for (int i = 0; i < due && !over; ++i) {
                if (presentation) presentation->BeginSimulationFrame();
                // The bot acts before the frame so that this frame sees its input. Bot and stress
                // driver run outside the timed part, so sim_ms measures the engine's frame alone.
                bot->Tick(engine);
                if (stress) stress->Tick(engine, *bot);
                auto t0 = Clock::now();
                engine.RunFrame();
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                simMs.Add(ms);
                displaySimMs += ms;
                ++frames;
                // Counted after each frame and not from the samples, which are 5 seconds apart and
                // would miss short peaks.
                size_t alive = 0;
                for (Enemy* e : bot->enemies(engine))
                    if (e->object().activeInHierarchy()) ++alive;
                peakEnemies = std::max(peakEnemies, alive);
                // A negative levelCap means not reached yet, so the first time is the one that
                // stays.
                if (plot.levelCap < 0)
                    if (LevelSystem* l = LevelSystem::Registered(); l && l->maxLevel) plot.levelCap = engine.time();
                // Samples fall on the first frame at or after 0, 5, 10 seconds and so on. Adding
                // the step to the mark, not to the current time, keeps the small overshoot of each
                // frame from adding up.
                if (engine.time() >= nextSample) {
                    plot.samples.push_back(TakeSample(engine, *bot, log, plot));
                    nextSample += kSampleStep;
                }
                // Game over is tested first, so a death in the very frame that reaches the
                // duration still counts as one. The frame limit catches a clock that stands still:
                // for 900 seconds it is 900 * 60 * 3 + 36000 = 198000 frames.
                if (log.gameOver) { ended = "game_over"; over = true; }
                else if (engine.time() >= opt.duration) over = true;
                else if (frames >= frameLimit) { ended = "frame_limit"; over = true; }
            }
            renderMs = 0;
            // Once per display frame, however many game frames were due, including none.
            engine.Render();
            if (presentation) DebugOverlay::Report(displaySimMs + renderMs, displaySimMs, due, presentation->textsRenderedLastFrame());
            // The HUD and the first damage numbers have made their glyphs by then.
            if (presentation && engine.onRender && engine.time() > kTextWarmSeconds)
                textsInPlay += uint64_t(presentation->textsRenderedLastFrame());
            if (!opt.screenshotPath.empty() && !shotTried && presentation && engine.time() >= opt.screenshotAt) {
                shotTried = true;  // once: a path that failed will fail again
                shotTaken = presentation->SaveScreenshot(opt.screenshotPath);
                // Measured only for a picture that was saved with an active hero. Otherwise the
                // report and the summary leave the figures out.
                if (Player* hero = Player::Instance(); shotTaken && hero && hero->object().activeInHierarchy())
                    heroShown = MeasureHeroVisibility(*presentation, *hero);
            }
            // A window's run gives control back here once per display frame. A headless run has no
            // such stop and plays to its end within one Resume. Once `over` is set, the code goes
            // straight on to the results.
            if (!opt.headless && !over) co_await platform::co::suspend_always{};
        }
        // Taken before the settling below, so the replay holds the state of the last frame played.
        if (!opt.recordPath.empty() && !replay) replay = CaptureThisRun(engine, UtcNow());
        // Out of time while alive: the run is settled the way a death would settle it.
        if (!log.gameOver && ended != "window_closed")
            if (GameOverScreen* screen = GameOverScreen::Instance()) screen->ShowGameOverUI();
    } catch (const platform::ContentError& e) {
        err << "hexfall: " << e.what() << "\n";
        co_return 1;
    }
    if (replay) {
        // Comes before the summary, report and chart: when the replay cannot be written, the run
        // ends with 1 and none of those are made.
        if (auto st = platform::WriteFileAtomic(opt.recordPath, EncodeReplay(*replay), false); !st) {
            err << "hexfall: run: cannot write the replay '" << opt.recordPath << "': " << st.error() << "\n";
            co_return 1;
        }
    }
    double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    // Adds the final state, so the chart reaches the end of the run. It is skipped when the last
    // frame was itself a sample.
    if (plot.samples.empty() || plot.samples.back().t < engine.time()) plot.samples.push_back(TakeSample(engine, *bot, log, plot));
    RunStats* stats = RunStats::Registered();
    // Wave runs: the wave reached (the endless mode counts as the last).
    int32_t wave = 0;
    if (opt.mode == RunMode::Waves)
        if (auto* spawner = engine.FindObjectOfType<WaveSpawner>(true)) wave = spawner->waveNumber;

    // These may be null, so the uses below give 0 or an empty list in that case.
    TimerController* timer = TimerController::Instance();
    LevelSystem* levels = LevelSystem::Instance();
    SpellManager* spells = SpellManager::Instance();
    double median = simMs.Median(), p99 = simMs.Quantile(0.99), worst = simMs.max();
    // Ordinary enemies only, since bosses have their own count. The kills in the timeline come
    // from RunStats instead.
    int64_t killsTotal = 0;
    for (auto& [t, n] : log.kills) killsTotal += n;

    if (!opt.reportPath.empty()) {
        std::ofstream rep(opt.reportPath, std::ios::trunc);
        if (!rep) {
            err << "hexfall: run: cannot write the report to '" << opt.reportPath << "'\n";
            co_return 1;
        }
        // Each tier gets a key, with 0 where nothing died, so reports of different runs line up.
        // Without a timed spawner seven tiers are listed. A kill in a tier above the count would
        // be in kills_total but not here.
        int32_t tiers = TimedSpawner::Instance() ? int32_t(TimedSpawner::Instance()->enemyTemplateList.size()) : 7;
        std::string kills;
        for (int32_t t = 1; t <= tiers; ++t) {
            auto it = log.kills.find(t);
            kills += fmt::format("{}\"{}\":{}", t > 1 ? "," : "", t, it == log.kills.end() ? 0 : it->second);
        }
        std::string owned, uniques;
        if (spells) {
            for (auto* t : spells->unlockedAbilities)
                if (const SpellRecord* r = SpellManager::RecordOf(t))
                    owned += fmt::format("{}{}:{}", owned.empty() ? "" : ",", JsonString(r->abilityName), spells->LevelOf(r));
            for (auto* t : spells->lockedUniquesList)
                if (const SpellRecord* r = SpellManager::RecordOf(t))
                    uniques += fmt::format("{}{}", uniques.empty() ? "" : ",", JsonString(r->abilityName));
        }
        // The JSON is put together by hand: each field brings its own comma except the last,
        // peak_rss_mb, so new fields go before that one.
        rep << "{\n";
        rep << fmt::format("  \"seed\": {},\n", opt.seed);
        rep << fmt::format("  \"bot\": {},\n", JsonString(opt.bot));
        rep << fmt::format("  \"invulnerable\": {},\n", opt.invulnerable ? "true" : "false");
        rep << fmt::format("  \"stress\": {},\n", opt.stress);
        // The date decides first, because --daily leaves opt.mode as it was.
        rep << fmt::format("  \"mode\": \"{}\",\n", !opt.dailyDate.empty() ? "daily" : ModeName(opt.mode));
        if (!opt.dailyDate.empty()) rep << fmt::format("  \"daily\": \"{}\",\n", opt.dailyDate);
        if (opt.mode == RunMode::Waves) rep << fmt::format("  \"wave\": {},\n", wave);
        rep << fmt::format("  \"ended\": \"{}\",\n", ended);
        rep << fmt::format("  \"survival_time\": {:.4f},\n", timer ? timer->timeDuration : 0.0f);
        rep << fmt::format("  \"game_time\": {:.4f},\n", engine.time());
        rep << fmt::format("  \"level\": {},\n", levels ? levels->currentLevel : 0);
        rep << fmt::format("  \"kills_by_tier\": {{{}}},\n", kills);
        rep << fmt::format("  \"kills_total\": {},\n", killsTotal);
        rep << fmt::format("  \"bosses_killed\": {},\n", log.bossKills);
        rep << fmt::format("  \"gold_earned\": {},\n", log.gold);
        rep << fmt::format("  \"spells\": {{{}}},\n", owned);
        rep << fmt::format("  \"unique_spells\": [{}],\n", uniques);
        rep << fmt::format("  \"first_level_up\": {},\n",
                           stats && stats->firstLevelUpTime >= 0 ? fmt::format("{:.4f}", stats->firstLevelUpTime) : "null");
        // Joins the times with commas; no times give an empty list, which is still valid JSON.
        auto times = [](const std::vector<double>& ts) {
            std::string list;
            for (double t : ts) list += fmt::format("{}{:.2f}", list.empty() ? "" : ",", t);
            return list;
        };
        rep << fmt::format("  \"level_ups\": [{}],\n", times(log.levelUps));
        rep << fmt::format("  \"boss_arrivals\": [{}],\n", times(log.bosses));
        rep << fmt::format("  \"boss_deaths\": [{}],\n", times(log.bossDeaths));
        rep << fmt::format("  \"level_cap\": {},\n", plot.levelCap >= 0 ? fmt::format("{:.2f}", plot.levelCap) : "null");
        // Hides the outer `ended` up to the end of this block. The reason the run ended was
        // written above, and the summary line after the block sees the outer one again.
        std::string ended;
        for (auto& [tier, t] : log.tierEnded) ended += fmt::format("{}\"{}\": {:.2f}", ended.empty() ? "" : ", ", tier, t);
        rep << fmt::format("  \"tiers_ended\": {{{}}},\n", ended);
        rep << "  \"timeline\": [";
        int32_t written = 0;
        for (size_t i = 0; i < plot.samples.size(); i += kReportEvery) {
            const RunSample& x = plot.samples[i];
            rep << fmt::format("{}\n    {{\"t\": {:.2f}, \"enemies\": {}, \"on_screen\": {}, \"health\": {:.2f}, \"level\": {}, \"kills\": {}}}",
                               written++ ? "," : "", x.t, x.enemies, x.onScreen, x.health, x.level, x.kills);
        }
        rep << "\n  ],\n";
        // Damage by spell with what a fair comparison needs: when it was learned and maxed.
        std::string damage;
        double end = engine.time();
        if (stats)
            for (auto& d : stats->damageBySpell) {
                // Joined by name: this has to be the same text the events carry in `spell`, or the
                // spell shows as learned at 0 and never maxed.
                std::string name = RunStats::SpellName(d);
                auto learned = log.learnedAt.find(name);
                auto maxed = log.maxedAt.find(name);
                // A spell with no learning event counts as owned from the start. Damage of 6000
                // from a spell learned at 60 in a run of 360 seconds gives 6000 / 300 = 20 per
                // second. One learned at the very end gets 0, which avoids dividing by zero.
                double from = learned == log.learnedAt.end() ? 0.0 : learned->second;
                damage += fmt::format("{}\n    {}: {{\"damage\": {:.1f}, \"learned_at\": {:.2f}, \"maxed_at\": {}, \"dps_owned\": {:.3f}}}",
                                      damage.empty() ? "" : ",", JsonString(name), d.amount, from,
                                      maxed == log.maxedAt.end() ? "null" : fmt::format("{:.2f}", maxed->second),
                                      end > from ? d.amount / (end - from) : 0.0);
            }
        rep << fmt::format("  \"damage_by_spell\": {{{}\n  }},\n", damage);
        std::string hits;
        if (stats)
            for (auto& h : stats->hitsTaken)
                hits += fmt::format("{}{}: {{\"count\": {}, \"amount\": {:.1f}}}", hits.empty() ? "" : ", ",
                                    JsonString(RunStats::SourceName(h.source)), h.count, h.amount);
        rep << fmt::format("  \"hits_taken\": {{{}}},\n", hits);
        // "large" is a part of "total", not an addition to it.
        rep << fmt::format("  \"hit_damage\": {{\"total\": {:.1f}, \"large\": {:.1f}}},\n", log.hitAmount, log.largeHitAmount);
        rep << fmt::format("  \"frames\": {},\n", frames);
        rep << fmt::format("  \"peak_active_enemies\": {},\n", peakEnemies);
        // Drawn frames only: null when no frame was drawn as it ran (headless).
        rep << fmt::format("  \"texts_rendered_in_play\": {},\n", engine.onRender ? std::to_string(textsInPlay) : "null");
        // Written as text, since many JSON readers keep numbers as doubles and would round a
        // 64-bit value.
        rep << fmt::format("  \"state_hash\": \"{:016x}\",\n", StateHash(engine));
        if (heroShown.heroPixels)
            rep << fmt::format("  \"screenshot_hero_uncovered\": {:.4f},\n", heroShown.share());
        // Wall-clock figures last: they differ between equal runs.
        rep << fmt::format("  \"wall_seconds\": {:.3f},\n", wall);
        rep << fmt::format("  \"sim_ms\": {{\"median\": {:.4f}, \"p99\": {:.4f}, \"max\": {:.4f}}},\n", median, p99, worst);
        rep << fmt::format("  \"peak_rss_mb\": {:.1f}\n", PeakRssMb());
        rep << "}\n";
    }
    // Printed with or without a report. The wall time starts before the content check and loading,
    // so short runs show a lower speed than the frames alone would: 900 game seconds in 12 wall
    // seconds read as 75.
    out << fmt::format("run: seed={} bot={} ended={} survived={:.1f}s level={} kills={} bosses={} gold={} frames={} "
                       "wall={:.2f}s game_s_per_wall_s={:.1f} sim_ms median={:.3f} p99={:.3f} max={:.3f} peak_enemies={} "
                       "peak_rss_mb={:.1f}{}\n",
                       opt.seed, opt.bot, ended, timer ? timer->timeDuration : 0.0f, levels ? levels->currentLevel : 0,
                       killsTotal, log.bossKills, log.gold, frames, wall, wall > 0 ? engine.time() / wall : 0.0, median,
                       p99, worst, peakEnemies, PeakRssMb(),
                       opt.mode == RunMode::Waves ? fmt::format(" wave={}", wave) : !opt.dailyDate.empty() ? " daily=" + opt.dailyDate : "");
    if (heroShown.heroPixels)
        out << fmt::format("run: screenshot at {:.1f}s: the hero and its health bar {:.1f}% uncovered ({} of {} pixels)\n",
                           opt.screenshotAt, 100.0 * heroShown.share(), heroShown.uncovered, heroShown.heroPixels);
    // The chart is drawn from the samples and from the event times in the log, which are copied
    // over here because RunPlotData starts with the samples, spell names and level cap only.
    if (!opt.plotPath.empty()) {
        std::ofstream svg(opt.plotPath, std::ios::trunc);
        plot.title = fmt::format("seed {}  bot {}{}  survived {}  level {}  kills {}  bosses {}", opt.seed, opt.bot,
                                 opt.invulnerable ? " (invulnerable)" : "", TimerController::ClockText(timer ? timer->timeDuration : 0.0f),
                                 levels ? levels->currentLevel : 0, killsTotal, log.bossKills);
        plot.levelUps = log.levelUps;
        plot.bosses = log.bosses;
        plot.bossDeaths = log.bossDeaths;
        plot.uniques = log.uniques;
        plot.end = engine.time();
        if (svg) WriteRunPlot(plot, svg);
        // Tested after the drawing, so that one message covers both a file that did not open and a
        // write the stream reported as failed.
        if (!svg) {
            err << "hexfall: run: cannot write the chart to '" << opt.plotPath << "'\n";
            co_return 1;
        }
    }
    // Left to the end on purpose of order: a missing picture makes the exit code 1, but the
    // report, summary and chart are already out. With --at 300 and a run that ended at 212.4
    // seconds no attempt was made, and the message says so instead of blaming the path.
    if (!opt.screenshotPath.empty() && !shotTaken) {
        if (shotTried)
            err << "hexfall: run: --screenshot: could not write '" << opt.screenshotPath << "': "
                << (presentation ? presentation->screenshotError() : std::string("no picture")) << "\n";
        else err << fmt::format("hexfall: run: --screenshot: the run ended at {:.1f} s, before --at {} s\n", engine.time(), opt.screenshotAt);
        co_return 1;
    }
    co_return 0;
}

}  // namespace

}  // namespace hexfall
