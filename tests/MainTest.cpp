// The built game binary: exit codes and messages for flags.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <chrono>
#include "platform/io/FolderLock.h"
#include "support/ContentCopy.h"
#include "support/TempDir.h"

namespace {

using testing_support::WriteText;

// exitCode is -1 when the program did not exit by itself, for example when a signal ended it.
struct RunResult {
    int exitCode;
    std::string out, err;
};

// env: assignments put before the command, e.g. "HEXFALL_DATA='/some/dir'".
RunResult RunBinary(const std::string& args, const std::string& env = "") {
    std::string dir = ::testing::TempDir();
    // ctest runs tests in parallel processes: keep each one's files apart.
    std::string tag = std::to_string(getpid());
    std::string out = dir + "/hexfall_main_out" + tag + ".txt", err = dir + "/hexfall_main_err" + tag + ".txt";
    // The quotes keep a path with spaces in one piece, while args goes in bare so that the shell
    // splits it into separate flags. Callers therefore quote the paths inside args themselves, and
    // no path may contain a single quote.
    std::string cmd = env + " '" + HEXFALL_BINARY + "' " + args + " >'" + out + "' 2>'" + err + "'";
    // Blocks until the program ends, so both output files are complete when they are read. The
    // next call in this process overwrites them, which is why their text is copied into the
    // result.
    int status = std::system(cmd.c_str());
    auto slurp = [](const std::string& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    // system() returns a wait status, not the exit code; the code has to be unpacked and is only
    // meaningful after a normal exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

TEST(MainBinary, BadFlagExitsTwoWithErrorAndUsageOnStderr) {
    // One unknown flag, one value out of range and one flag without its value.
    for (const char* args : {"--bogus", "--frames -1", "--seed"}) {
        RunResult r = RunBinary(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.err.find("hexfall: "), std::string::npos) << args;
        EXPECT_NE(r.err.find("Usage: hexfall"), std::string::npos) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST(MainBinary, HelpPrintsUsageAndExitsZero) {
    RunResult r = RunBinary("--help");
    EXPECT_EQ(r.exitCode, 0);
    // rfind with position 0 can only match at the start, so this demands that the output begins
    // with the usage text.
    EXPECT_EQ(r.out.rfind("Usage: hexfall", 0), 0u);
    EXPECT_EQ(r.err, "");
}

TEST(MainBinary, RunsGivenFramesHeadlessAndExitsZero) {
    RunResult r = RunBinary("--headless --seed 5 --frames 120");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A broken content folder stops the game and `run` before any scene, with the file, line and key.
TEST(MainBinary, BrokenContentExitsOneNamingFileLineAndKey) {
    // Each case swaps one piece of text in one file and expects message somewhere in stderr. The
    // music case includes the line number 11, so moving the bpm line in that file means updating
    // the message here.
    struct Case { const char* file; const char* from; const char* to; const char* message; };
    const Case cases[] = {
        // A music file the game used to play on without.
        {"music.toml", "bpm = 124", "bpm = ", "hexfall: content/music.toml:11: "},
        {"sfx.toml", "[ui_click]", "[ui_clack]", "hexfall: content/sfx.toml:1: key 'ui_click': is missing"},
        // A value that used to hang the first run for good.
        {"enemies.toml", "collider_radius = 0.35", "collider_radius = 1e300", "key 'enemy[0].collider_radius': must be greater than 0 and at most 10"},
    };
    testing_support::TempDir saves;
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the previous case's damage out, so the reported error
        // can only come from this replacement.
        testing_support::ContentCopy copy;
        copy.Replace(c.file, c.from, c.to);
        std::string env = "HEXFALL_DATA='" + copy.path() + "'";
        // The same fault must stop both ways of starting: the plain game and the run command.
        for (const std::string args : {"--headless --frames 5", "--headless run --headless --duration 5"}) {
            RunResult r = RunBinary("--data-dir '" + saves.path() + "' " + args, env);
            EXPECT_EQ(r.exitCode, 1) << args << ": " << c.to;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << args << ": " << r.err;
            EXPECT_EQ(r.out, "") << args << ": nothing ran";
        }
    }
}

TEST(MainBinary, ScreenshotThatCannotBeWrittenExitsOne) {
    testing_support::TempDir dir;
    struct Case { std::string path, message; };
    const Case cases[] = {
        {dir.path(), "it is a folder"},
        {dir.path() + "/missing/shot.png", "folder '" + dir.path() + "/missing' does not exist"},
        // Passes the checks made beforehand when run as root, then fails to open.
        {"/proc/hexfall-shot.png", "'/proc/hexfall-shot.png'"},
    };
    for (const auto& c : cases) {
        RunResult r = RunBinary("--headless --data-dir '" + dir.path() + "' --frames 3 --screenshot '" + c.path + "'");
        EXPECT_EQ(r.exitCode, 1) << c.path;
        // The message must name the option as well as the cause, which the next check looks for.
        EXPECT_NE(r.err.find("hexfall: option '--screenshot': "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The same flags with a usable path succeed, which shows that the failures above came from the
    // path alone.
    RunResult ok = RunBinary("--headless --data-dir '" + dir.path() + "' --frames 3 --screenshot '" + dir.path() + "/shot.png'");
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() + "/shot.png"));
}

// The data folder may be named after the command too.
TEST(MainBinary, DataDirWorksAfterTheCommand) {
    std::string dir = ::testing::TempDir() + "/hexfall_main_dd" + std::to_string(getpid());
    // Process ids get reused, so a folder left under this name is cleared first; an old save in it
    // could otherwise satisfy the checks.
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    RunResult set = RunBinary("save set totalGold=4321 --data-dir '" + dir + "'");
    // Stops here on failure, because everything below reads the file this command should have
    // written.
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_TRUE(std::ifstream(dir + "/save01.dat").good()) << "written elsewhere";
    // Uses the equals form, while the command above used the form with a space, so both spellings
    // are covered.
    RunResult show = RunBinary("save show --data-dir='" + dir + "'");
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("4321"), std::string::npos) << show.out;
    std::system(("rm -rf '" + dir + "'").c_str());
}

// A second game on the same data folder would overwrite the first one's saves.
TEST(MainBinary, ASecondGameOnTheSameDataSaysItIsInUse) {
    testing_support::TempDir dir;
    // The test itself plays the running game by holding the folder's lock. A wait of 0 is enough
    // because nobody else knows this new folder.
    auto running = platform::FolderLock::Acquire(dir.path(), std::chrono::milliseconds(0));
    ASSERT_TRUE(running.ok());
    WriteText(dir.File("save01.dat.tmp999"), "left by a killed save");
    RunResult r = RunBinary("--headless --frames 1 --data-dir '" + dir.path() + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("is in use by another running game or save command"), std::string::npos) << r.err;
    // The refused game must leave the folder alone: a temporary file there could belong to the
    // save that the lock holder is writing.
    EXPECT_TRUE(std::filesystem::exists(dir.File("save01.dat.tmp999"))) << "not its lock, not its leftovers";

    { platform::FolderLock released = std::move(running.value()); }
    // The block above moved the lock into a local that ended at once, which released it. The same
    // command can now claim the folder and clear the leftover.
    r = RunBinary("--headless --frames 1 --data-dir '" + dir.path() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("save01.dat.tmp999"))) << "a killed save's temporary is removed";
}

TEST(MainBinary, UnknownCommandIsAnError) {
    // The 1 belongs to --frames, so the parser has to skip it and take dance as the command.
    RunResult r = RunBinary("--frames 1 dance");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown command 'dance'"), std::string::npos);
}

}  // namespace
