// `hexfall run --record` and `hexfall replay --verify` as a player's tools see them: a run kept,
// played again to the same result, and every kind of changed file found out.
#include <gtest/gtest.h>
#include <functional>
#include "platform/io/AtomicFile.h"
#include "replay/ReplayStore.h"
#include "support/HexfallProcess.h"
#include "support/TempDir.h"

namespace hexfall {
namespace {

using Result = testing_support::ProcessResult;
using testing_support::Slurp;

// On a data folder of the test's own.
Result HexfallOwnData(const testing_support::TempDir& dir, const std::string& args) {
    // The recording and the replaying process get the same data folder, inside the test's
    // temporary one. The assignment ends in a space because it is put directly before the command,
    // and the quotes keep the shell from splitting the path.
    return testing_support::Hexfall(dir, args, "HEXFALL_DATA_DIR='" + dir.path() + "/data' ");
}

// ASSERT_TRUE needs a function returning void. When the write fails it leaves only this helper:
// the failure is recorded and the calling test goes on.
void Write(const std::string& path, const std::vector<uint8_t>& bytes) { ASSERT_TRUE(platform::WriteFileAtomic(path, bytes, false)); }

TEST(ReplayCommand, ARecordedRunVerifiesAndEveryChangeIsFoundOut) {
    testing_support::TempDir dir;
    const std::string file = dir.File("run.hxr");
    Result run = HexfallOwnData(dir, "run --headless --seed 5 --bot human --duration 90 --record '" + file + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Verifying the untouched file comes first: only when it passes do the failures further down
    // show that the changes caused them.
    Result ok = HexfallOwnData(dir, "replay '" + file + "' --verify --report '" + dir.File("v.json") + "'");
    ASSERT_EQ(ok.exitCode, 0) << ok.out << ok.err;
    EXPECT_NE(ok.out.find("matches the recorded result"), std::string::npos);
    EXPECT_NE(Slurp(dir.File("v.json")).find("\"result\": \"verified\""), std::string::npos);

    const std::vector<uint8_t> bytes = platform::ReadFileBytes(file).value();
    const Replay replay = DecodeReplay(bytes).value();
    // The edits below reach into the record by index, as far as direction 300, so a run that ended
    // early has to stop the test here.
    ASSERT_GT(replay.intents.stepCount(), 600u);
    // Each change is made on a fresh copy and encoded anew, so the file itself stays well formed.
    // A false claim or altered input can then be noticed only by playing the run again, not by the
    // check for damage.
    auto changed = [&](std::function<void(Replay&)> change) {
        Replay r = replay;
        change(r);
        return EncodeReplay(r);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int exitCode;
        const char* says;
    };
    // Exit code 3 means the file was played and ended otherwise than it claims; 1 means it was
    // refused, with the reason. The steering edit wraps around so that it stays below 1024: 900 +
    // 400 becomes 276. The damaged and shortened files are altered after encoding, unlike the ones
    // made by changed, so their bytes no longer agree with each other.
    const Case cases[] = {
        {"steering changed", changed([](Replay& r) { r.intents.directions[300] = int16_t((r.intents.directions[300] + 400) % 1024); }), 3,
         "DIFFERS"},
        {"a press dropped", changed([](Replay& r) { r.intents.presses.erase(r.intents.presses.begin()); }), 3, "DIFFERS"},
        {"more kills claimed", changed([](Replay& r) { r.result.kills += 1; }), 3, "DIFFERS"},
        {"a longer time claimed", changed([](Replay& r) { r.result.survivalSteps += 60; }), 3, "DIFFERS"},
        {"another seed", changed([](Replay& r) { r.header.seed += 1; }), 3, "DIFFERS"},
        {"shop levels raised", changed([](Replay& r) { r.header.shopLevels[0] = 5; }), 3, "DIFFERS"},
        {"another build", changed([](Replay& r) { r.header.build = "0.9+0123456789ab"; }), 1, "made with Hexfall 0.9+0123456789ab"},
        {"other content", changed([](Replay& r) { r.header.contentDigest ^= 1; }), 1, "made with other content"},
        {"a byte damaged", [&] { auto b = bytes; b[b.size() / 2] ^= 0x40; return b; }(), 1, "damaged"},
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() - 3)), 1, "damaged"},
        {"not a replay", {'h', 'e', 'l', 'l', 'o'}, 1, "not a replay file"},
    };
    // One path serves all the cases, each write replacing the file before. The two output streams
    // are searched together, as a verdict and a refusal need not come out on the same one.
    for (const auto& c : cases) {
        const std::string path = dir.File("changed.hxr");
        Write(path, c.bytes);
        Result r = HexfallOwnData(dir, "replay '" + path + "' --verify");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << c.what << "\n" << r.out << r.err;
    }
    // Watching in a window refuses the same files, with the reason, before any window opens.
    for (const auto& c : cases) {
        // The cases with code 3 are readable files that would start playing without --verify, so
        // only the refused ones can be run here. Their reason is looked for in the error output
        // alone.
        if (c.exitCode != 1) continue;
        const std::string path = dir.File("changed.hxr");
        Write(path, c.bytes);
        Result r = HexfallOwnData(dir, "replay '" + path + "'");
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << "\n" << r.err;
    }
    // A file that is not there counts as one that cannot be played, code 1, while a command line
    // naming no file has a code of its own, 2.
    Result missing = HexfallOwnData(dir, "replay '" + dir.File("none.hxr") + "' --verify");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(HexfallOwnData(dir, "replay --verify").exitCode, 2) << "no file named";
}

// A run that ends in death is taken as the game-over panel comes, in the live run and in its
// replay alike; a daily challenge keeps its day.
TEST(ReplayCommand, RunsToGameOverAndDailyRunsVerify) {
    testing_support::TempDir dir;
    // The idle run's 900 seconds are only a ceiling, as death should end it sooner; the daily run
    // is meant to be stopped by its 40 seconds. Both use the same file names, so everything about
    // one run is checked before the next overwrites it.
    for (const char* how : {"--seed 2 --bot idle --duration 900", "--daily 2027-01-02 --bot kite --duration 40"}) {
        const std::string file = dir.File("run.hxr");
        Result run = HexfallOwnData(dir, std::string("run --headless ") + how + " --record '" + file + "' --report '" + dir.File("r.json") + "'");
        ASSERT_EQ(run.exitCode, 0) << how << run.err;
        Result ok = HexfallOwnData(dir, "replay '" + file + "' --verify --report '" + dir.File("v.json") + "'");
        EXPECT_EQ(ok.exitCode, 0) << how << ok.out << ok.err;
        const Replay replay = ReadReplayFile(file).value();
        // The argument text picks the checks: the first run has to report its game over, the
        // second has to carry its mode and day in the header.
        if (std::string(how).find("idle") != std::string::npos) {
            EXPECT_NE(Slurp(dir.File("r.json")).find("\"ended\": \"game_over\""), std::string::npos) << "the idle hero should die";
        } else {
            EXPECT_EQ(replay.header.mode, "daily");
            EXPECT_EQ(replay.header.dailyDate, "2027-01-02");
            // A daily run is recorded as played without the player's shop levels.
            EXPECT_FALSE(replay.header.shopLevelsApplied);
        }
    }
}

}  // namespace
}  // namespace hexfall
