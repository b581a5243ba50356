/*
 * Checks the `save` command by calling RunSaveTool in process on temporary folders and comparing
 * its exit code, its two output streams and the bytes left on disk. Exit code 0 means done, 1 that
 * the file or its folder's lock could not be used, and 2 that the request itself was wrong. The
 * save is reached either with --file or through HEXFALL_DATA_DIR, and for `show` the two differ:
 * without --file it falls back to the backup or the defaults, with it it reports that one file or
 * fails. The last test starts the built binary several times at once, since it needs real
 * processes competing for the lock.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sstream>
#include "meta/SaveDefaults.h"
#include "meta/SaveFile.h"
#include "meta/SaveStore.h"
#include "support/TempDir.h"
#include "platform/io/FolderLock.h"
#include "tools/SaveTool.h"

using namespace hexfall;
using namespace testing_support;

namespace {

// What one command left behind: the member values go to out, while notes on where they were read
// from and errors go to err.
struct Run {
    int code;
    std::string out, err;
};

// The arguments begin with "save", as they would follow the program's name on a command line.
Run Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunSaveTool(args, out, err);
    return {code, out.str(), err.str()};
}

// The members in the order `show` prints them, without the closing bestScore line, which callers
// add with the value they expect. Tests also rely on totalGold being first.
const char* kDefaultsShown =
    "totalGold=0\nluckUpgradeCost=250\nluckUpgradeLevel=0\nreviveUpgradeCost=1000\nownRevive=1\n"
    "damageUpgradeCost=100\ndamageUpgradeLevel=0\ncooldownUpgradeCost=150\ncooldownUpgradeLevel=0\n"
    "healthUpgradeCost=100\nhealthUpgradeLevel=0\nmovingSpeedUpgradeCost=120\nmovingSpeedUpgradeLevel=0\n"
    "goldIncomeUpgradeCost=200\ngoldIncomeUpgradeLevel=0\nexpUpgradeCost=150\nexpUpgradeLevel=0\n";

}  // namespace

TEST(SaveTool, SetCreatesFromDefaultsAndShowPrintsInFileOrder) {
    TempDir dir;
    const std::string f = dir.File("save01.dat");
    auto set = Tool({"save", "set", "--file", f, "bestScore=95.53", "totalGold=-5"});
    ASSERT_EQ(set.code, 0) << set.err;

    auto show = Tool({"save", "show", "--file", f});
    ASSERT_EQ(show.code, 0) << show.err;
    std::string expected = kDefaultsShown;
    // Swaps the 11 characters of "totalGold=0" at the front for "totalGold=-5"; the other defaults
    // must come out untouched.
    expected.replace(0, std::string("totalGold=0").size(), "totalGold=-5");
    EXPECT_EQ(show.out, expected + "bestScore=95.53\n");

    auto stored = ReadSaveFile(f);
    ASSERT_TRUE(stored.ok());
    // The f suffix matters: 95.53 has no exact float and is stored as about 95.5299988, which
    // would not equal the double 95.53. `show` still has to print the short form.
    EXPECT_EQ(stored.value().bestScore, 95.53f);

    // A second set keeps what the first one stored.
    ASSERT_EQ(Tool({"save", "set", "--file=" + f, "ownRevive=2", "bestScore=0.1"}).code, 0);
    // The second set named neither totalGold nor the defaults, so -5 survives only if the command
    // loads the file, changes the named members and writes the whole back. It also covers the
    // --file=path spelling.
    stored = ReadSaveFile(f);
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.value().totalGold, -5);
    EXPECT_EQ(stored.value().ownRevive, 2);
    // As a float 0.1 is about 0.100000001, so this too fails if the digits are printed in full.
    EXPECT_EQ(Tool({"save", "show", "--file", f}).out.find("bestScore=0.1\n") != std::string::npos, true);
}

TEST(SaveTool, WithoutFileUsesTheDataFolder) {
    TempDir dir;
    ScopedEnv env("HEXFALL_DATA_DIR", dir.path().c_str());
    ASSERT_EQ(Tool({"save", "set", "totalGold=42"}).code, 0);
    // The folder comes from the environment, the file name from the tool.
    EXPECT_TRUE(std::filesystem::exists(dir.File("save01.dat")));
    auto show = Tool({"save", "show"});
    ASSERT_EQ(show.code, 0);
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the line.
    EXPECT_EQ(show.out.rfind("totalGold=42\n", 0), 0u);
}

TEST(SaveTool, BadRequestsChangeNothing) {
    struct Case { std::vector<std::string> args; int code; const char* inErr; };
    // The whole numbers go one past each end of int32_t, whose range is -2147483648 to 2147483647.
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. In the case with
    // two assignments the first is good: it must not be stored when the second is refused.
    const std::vector<Case> cases = {
        {{"set", "gold=5"}, 2, "unknown member \"gold\""},
        {{"set", "totalGold=abc"}, 2, "whole number"},
        {{"set", "totalGold=2147483648"}, 2, "whole number"},
        {{"set", "totalGold=-2147483649"}, 2, "whole number"},
        {{"set", "totalGold=1.5"}, 2, "whole number"},
        {{"set", "totalGold="}, 2, "whole number"},
        {{"set", "bestScore=inf"}, 2, "finite"},
        {{"set", "bestScore=nan"}, 2, "finite"},
        {{"set", "bestScore=1e39"}, 2, "finite"},
        {{"set", "bestScore=12s"}, 2, "finite"},
        {{"set", "totalGold=1", "totalGold"}, 2, "not name=value"},
        {{"set"}, 2, "at least one"},
        {{"set", "--verbose", "totalGold=1"}, 2, "unknown option"},
        {{"show", "extra"}, 2, "unexpected argument"},
        {{"wipe"}, 2, "unknown command"},
    };
    TempDir dir;
    const std::string f = dir.File("save01.dat");
    // A good save is in place first, so that each bad request has something it could spoil.
    ASSERT_EQ(Tool({"save", "set", "--file", f, "totalGold=7"}).code, 0);
    const auto before = ReadAll(f);
    for (const auto& c : cases) {
        std::vector<std::string> args = {"save"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Puts the option behind "save" and the command, so {"save", "set", "gold=5"} becomes
        // {"save", "set", "--file", f, "gold=5"}. Each case must name at least its command, or the
        // insert position would lie past the end.
        args.insert(args.begin() + 2, {"--file", f});
        auto r = Tool(args);
        EXPECT_EQ(r.code, c.code) << args[1] << " " << (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
        // Compared byte for byte with the copy taken before the loop, so even a rewrite that keeps
        // the values but changes the bytes would show.
        EXPECT_EQ(ReadAll(f), before);
    }
    // Nothing is created for a bad request either.
    EXPECT_EQ(Tool({"save", "set", "--file", dir.File("new.dat"), "bestScore=x"}).code, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.dat")));
    // An option without its value, and below it an empty argument list, are bad requests like the
    // others.
    EXPECT_EQ(Tool({"save", "show", "--file"}).code, 2);
    EXPECT_EQ(Tool({}).code, 2);
}

TEST(SaveTool, ReadsWhatTheGameWouldLoadAndSaysWhich) {
    TempDir dir;
    ScopedEnv env("HEXFALL_DATA_DIR", dir.path().c_str());
    const std::string f = dir.File("save01.dat");
    // In an empty folder `show` succeeds with the defaults, and says so on the error stream so
    // that the output holds nothing but values.
    auto fresh = Tool({"save", "show"});
    EXPECT_EQ(fresh.code, 0);
    EXPECT_EQ(fresh.out, std::string(kDefaultsShown) + "bestScore=0\n");
    EXPECT_NE(fresh.err.find("using the defaults"), std::string::npos) << fresh.err;

    // Main file missing, good backup: both commands start from the backup.
    PlayerData_Storage backup = MakeDefaultPlayerData();
    // Differs from the default 0, so the output tells which source was read.
    backup.totalGold = 321;
    ASSERT_TRUE(WriteSaveFile(f + ".bak", backup).ok());
    auto show = Tool({"save", "show"});
    EXPECT_EQ(show.out.rfind("totalGold=321\n", 0), 0u);
    EXPECT_NE(show.err.find("read the backup " + f + ".bak"), std::string::npos) << show.err;
    // Unlike `show`, `set` starts from the backup even when --file names the missing main file;
    // otherwise it would write defaults over the player's progress.
    auto set = Tool({"save", "set", "--file", f, "bestScore=7"});
    ASSERT_EQ(set.code, 0) << set.err;
    EXPECT_NE(set.err.find("read the backup"), std::string::npos) << set.err;
    auto main = ReadSaveFile(f);
    ASSERT_TRUE(main.ok());
    EXPECT_EQ(main.value().totalGold, 321) << "the backup's progress carried over";
    EXPECT_EQ(main.value().bestScore, 7.0f);
    // The set above wrote the main file, so it is now preferred to the backup.
    EXPECT_NE(Tool({"save", "show"}).err.find("read the main file"), std::string::npos);

    // A damaged main file: show reports it and leaves it; set keeps it aside, like the game.
    WriteText(f, "not a save");
    show = Tool({"save", "show"});
    EXPECT_EQ(show.code, 0);
    EXPECT_NE(show.err.find("save file damaged"), std::string::npos) << show.err;
    EXPECT_NE(show.err.find("read the backup"), std::string::npos) << show.err;
    // Looking must not repair or move anything: the ten bytes are still there.
    EXPECT_EQ(ReadAll(f), std::vector<uint8_t>({'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}));
    ASSERT_EQ(Tool({"save", "set", "--file", f, "totalGold=1"}).code, 0);
    // `set` has to write a new main file, so the damaged bytes are first kept under a name of
    // their own.
    EXPECT_EQ(ReadAll(f + ".damaged"), std::vector<uint8_t>({'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}));
    ASSERT_TRUE(ReadSaveFile(f).ok());
}

// Asked for one file, show reports that file: its values, or why it cannot, and never the
// defaults or a backup in its place.
TEST(SaveTool, ShowOfOneFileReportsThatFileOrFailsWithItsCause) {
    struct Case {
        const char* what;
        // Puts the obstacle at the path it is given; the "missing" case leaves the path empty.
        std::function<void(const std::string&)> make;
        const char* inErr;
    };
    // The FIFO has no writer, so a plain blocking open for reading would hang the test rather than
    // fail it. The link loop points at itself, so its path can never be resolved.
    const std::vector<Case> cases = {
        {"missing", [](const std::string&) {}, "no save file at "},
        {"damaged", [](const std::string& f) { WriteText(f, "junk"); }, "save file damaged"},
        {"a FIFO", [](const std::string& f) { EXPECT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "it is a FIFO"},
        {"a folder", [](const std::string& f) { std::filesystem::create_directories(f); }, "save file is not a file"},
        {"a link loop", [](const std::string& f) { std::filesystem::create_symlink(f, f); }, "save file unreadable"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, because the cases put different kinds of things at the same
        // path.
        TempDir dir;
        const std::string f = dir.File("save01.dat");
        PlayerData_Storage backup = MakeDefaultPlayerData();
        backup.totalGold = 321;
        // A good backup lies beside each broken file as bait: a fallback would give exit code 0
        // and totalGold=321, which the checks below rule out.
        ASSERT_TRUE(WriteSaveFile(f + ".bak", backup).ok());
        c.make(f);
        auto show = Tool({"save", "show", "--file", f});
        EXPECT_EQ(show.code, 1) << c.what;
        EXPECT_EQ(show.out, "") << c.what << ": no values printed";
        EXPECT_NE(show.err.find(c.inErr), std::string::npos) << c.what << ": " << show.err;
        EXPECT_EQ(show.err.find("defaults"), std::string::npos) << c.what << ": " << show.err;
        if (std::string(c.what) == "missing") {
            EXPECT_NE(show.err.find("no save file at " + f), std::string::npos) << show.err;
        }
    }
    // The counterpart: a good file asked for by name is printed with exit code 0.
    TempDir dir;
    PlayerData_Storage d = MakeDefaultPlayerData();
    d.totalGold = 55;
    ASSERT_TRUE(WriteSaveFile(dir.File("save01.dat"), d).ok());
    auto show = Tool({"save", "show", "--file", dir.File("save01.dat")});
    EXPECT_EQ(show.code, 0) << show.err;
    EXPECT_EQ(show.out.rfind("totalGold=55\n", 0), 0u);
}

// A main file that cannot be read, for whatever cause, falls back to a good backup.
TEST(SaveTool, ShowFallsBackToTheBackupWhenTheMainFileIsALoopOrADevice) {
    // The relative target is resolved in the link's own folder, so save01.dat links to itself. The
    // two devices never reach an end, so reading one until its end would not return.
    for (const char* target : {"save01.dat", "/dev/zero", "/dev/urandom"}) {
        TempDir dir;
        ScopedEnv env("HEXFALL_DATA_DIR", dir.path().c_str());
        PlayerData_Storage backup = MakeDefaultPlayerData();
        backup.totalGold = 321;
        ASSERT_TRUE(WriteSaveFile(dir.File("save01.dat.bak"), backup).ok());
        std::filesystem::create_symlink(target, dir.File("save01.dat"));
        auto show = Tool({"save", "show"});
        EXPECT_EQ(show.code, 0) << target;
        EXPECT_EQ(show.out.rfind("totalGold=321\n", 0), 0u) << target << ": " << show.out;
        EXPECT_NE(show.err.find("read the backup"), std::string::npos) << target << ": " << show.err;
    }
}

// A link to something that is not a save, in another folder: it is not ours to move or replace.
TEST(SaveTool, SetNeverReplacesAForeignFileALinkLeadsTo) {
    TempDir data, elsewhere;
    WriteText(elsewhere.File("notes.txt"), "my notes");
    std::filesystem::create_symlink(elsewhere.File("notes.txt"), data.File("save01.dat"));
    // The link sits in one folder and its target in another. Writing through it, or keeping the
    // target aside as damaged, would harm a file that belongs to something else.
    auto set = Tool({"save", "set", "--file", data.File("save01.dat"), "totalGold=1"});
    EXPECT_EQ(set.code, 1);
    EXPECT_NE(set.err.find("outside the data folder"), std::string::npos) << set.err;
    EXPECT_NE(set.err.find("nothing written"), std::string::npos) << set.err;
    // The listing also shows that no backup, damaged copy or temporary file was left beside the
    // notes.
    EXPECT_EQ(FilesIn(elsewhere.path()), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(ReadAll(elsewhere.File("notes.txt")), std::vector<uint8_t>({'m', 'y', ' ', 'n', 'o', 't', 'e', 's'}));
    // The link itself must stay too, rather than be replaced by a regular save.
    EXPECT_TRUE(std::filesystem::is_symlink(data.File("save01.dat")));
}

TEST(SaveTool, AFileThatCannotBeReadIsNeverWrittenOver) {
    TempDir dir;
    // A folder where the save belongs: there, but not a file.
    const std::string f = dir.File("save01.dat");
    // Creating the inner folder makes the save path itself a folder, and one with content that
    // would be missed if it were moved or emptied.
    std::filesystem::create_directories(f + "/inside");
    auto set = Tool({"save", "set", "--file", f, "totalGold=1"});
    EXPECT_EQ(set.code, 1);
    EXPECT_NE(set.err.find("not a file, left in place"), std::string::npos) << set.err;
    EXPECT_NE(set.err.find("nothing written"), std::string::npos) << set.err;
    EXPECT_TRUE(std::filesystem::is_directory(f + "/inside"));
    // No backup either: the refusal comes before anything is written beside the path.
    EXPECT_FALSE(std::filesystem::exists(f + ".bak"));
}

TEST(SaveTool, WaitsForTheDataLockThenFailsClearly) {
    TempDir dir;
    const std::string f = dir.File("save01.dat");
    ASSERT_EQ(Tool({"save", "set", "--file", f, "totalGold=7"}).code, 0);
    const auto before = ReadAll(f);
    {
        // Held by this same process until the block ends, so the test needs a lock that also shuts
        // out a second holder within one process. With a wait of zero it must be free at once.
        auto game = platform::FolderLock::Acquire(dir.path(), std::chrono::milliseconds(0));  // a running game
        ASSERT_TRUE(game.ok());
        auto set = Tool({"save", "set", "--file", f, "totalGold=8"});
        // A busy folder is exit code 1, not 2: the request was fine and can be repeated later.
        EXPECT_EQ(set.code, 1);
        EXPECT_NE(set.err.find("is in use by another running game or save command"), std::string::npos) << set.err;
        EXPECT_EQ(ReadAll(f), before);
        EXPECT_EQ(Tool({"save", "show", "--file", f}).code, 0) << "looking needs no lock";
    }
    // The same request goes through once the block has released the lock, so the lock was all that
    // stopped it.
    ASSERT_EQ(Tool({"save", "set", "--file", f, "totalGold=8"}).code, 0);
    EXPECT_EQ(ReadSaveFile(f).value().totalGold, 8);
}

// A save linked into another folder is locked where it is written: a command working on the
// target directly waits for the game like one on the link.
TEST(SaveTool, ALinkedSaveIsLockedWhereItsTargetIs) {
    TempDir data, elsewhere;
    const std::string target = elsewhere.File("save01.dat");
    ASSERT_EQ(Tool({"save", "set", "--file", target, "totalGold=7"}).code, 0);
    std::filesystem::create_symlink(target, data.File("save01.dat"));
    const auto before = ReadAll(target);
    {
        // Claims the folder by way of the link, while the command below names the target. If the
        // claim locked the link's folder instead, the two would hold different locks and both
        // could write the same file.
        auto game = ClaimSaveFolder(data.File("save01.dat"), std::chrono::milliseconds(0));
        ASSERT_TRUE(game.ok()) << game.error();
        auto set = Tool({"save", "set", "--file", target, "totalGold=8"});
        EXPECT_EQ(set.code, 1);
        EXPECT_NE(set.err.find("is in use by another running game or save command"), std::string::npos) << set.err;
        EXPECT_EQ(ReadAll(target), before);
    }
    ASSERT_EQ(Tool({"save", "set", "--file", target, "totalGold=8"}).code, 0);
    EXPECT_EQ(ReadSaveFile(target).value().totalGold, 8);
}

// Parallel commands queue on the lock: every one of their changes arrives.
TEST(SaveTool, ParallelSetsKeepEveryChange) {
    TempDir dir;
    // No save exists yet, so whichever command gets the lock first starts from the defaults. Each
    // later one must read the file after it has the lock; reading before would write back old
    // values and lose the changes made in between.
    const std::string f = dir.File("save01.dat");
    const std::vector<std::string> members = {"damageUpgradeCost", "cooldownUpgradeCost", "healthUpgradeCost",
                                              "movingSpeedUpgradeCost", "goldIncomeUpgradeCost", "expUpgradeCost",
                                              "luckUpgradeCost"};
    std::vector<pid_t> children;
    for (size_t i = 0; i < members.size(); ++i) {
        // The child turns into the real program at once. If that fails it leaves through _exit
        // with 127, so it does not run the test program's exit handlers, and the parent sees the
        // failure in the status.
        pid_t pid = ::fork();
        if (pid == 0) {
            // Gives each member a value of its own, from 5000 for damageUpgradeCost to 5006 for
            // luckUpgradeCost, so a lost or misplaced change can be told apart.
            std::string assignment = members[i] + "=" + std::to_string(5000 + i);
            ::execl(HEXFALL_BINARY, HEXFALL_BINARY, "save", "set", "--file", f.c_str(), assignment.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        children.push_back(pid);
    }
    // All children must have ended before the file is read, or a change still waiting for the lock
    // would look lost.
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto stored = ReadSaveFile(f);
    ASSERT_TRUE(stored.ok()) << stored.error();
    for (size_t i = 0; i < members.size(); ++i) {
        // Finds the member's entry by name, so that its value can be read through the entry's
        // pointer to member. A name missing from the table stops the test before the null pointer
        // is used.
        const SaveMember* m = nullptr;
        for (const auto& s : SaveMembers())
            if (members[i] == s.name) m = &s;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(stored.value().*m->intField, int32_t(5000 + i)) << members[i];
    }
}
