// The built game binary: exit codes and messages for flags.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include "platform/io/FolderLock.h"
#include "support/TempDir.h"

namespace {

using testing_support::WriteText;

struct RunResult {
    int exitCode;
    std::string out, err;
};

RunResult RunBinary(const std::string& args) {
    std::string dir = ::testing::TempDir();
    // ctest runs tests in parallel processes: keep each one's files apart.
    std::string tag = std::to_string(getpid());
    std::string out = dir + "/hexfall_main_out" + tag + ".txt", err = dir + "/hexfall_main_err" + tag + ".txt";
    std::string cmd = std::string("'") + HEXFALL_BINARY + "' " + args + " >'" + out + "' 2>'" + err + "'";
    int status = std::system(cmd.c_str());
    auto slurp = [](const std::string& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

TEST(MainBinary, BadFlagExitsTwoWithErrorAndUsageOnStderr) {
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
    EXPECT_EQ(r.out.rfind("Usage: hexfall", 0), 0u);
    EXPECT_EQ(r.err, "");
}

TEST(MainBinary, RunsGivenFramesHeadlessAndExitsZero) {
    RunResult r = RunBinary("--headless --seed 5 --frames 120");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A second game on the same data folder would overwrite the first one's saves.
TEST(MainBinary, ASecondGameOnTheSameDataSaysItIsInUse) {
    testing_support::TempDir dir;
    auto running = platform::FolderLock::Acquire(dir.path(), std::chrono::milliseconds(0));
    ASSERT_TRUE(running.ok());
    WriteText(dir.File("save01.dat.tmp999"), "left by a killed save");
    RunResult r = RunBinary("--headless --frames 1 --data-dir '" + dir.path() + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("is in use by another running game or save command"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("save01.dat.tmp999"))) << "not its lock, not its leftovers";

    { platform::FolderLock released = std::move(running.value()); }
    r = RunBinary("--headless --frames 1 --data-dir '" + dir.path() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("save01.dat.tmp999"))) << "a killed save's temporary is removed";
}

TEST(MainBinary, UnknownCommandIsAnError) {
    RunResult r = RunBinary("--frames 1 dance");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown command 'dance'"), std::string::npos);
}

}  // namespace
