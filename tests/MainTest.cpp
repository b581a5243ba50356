// The built game binary: exit codes and messages for flags.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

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

// The data folder may be named after the command too.
TEST(MainBinary, DataDirWorksAfterTheCommand) {
    std::string dir = ::testing::TempDir() + "/hexfall_main_dd" + std::to_string(getpid());
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    RunResult set = RunBinary("save set totalGold=4321 --data-dir '" + dir + "'");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_TRUE(std::ifstream(dir + "/save01.dat").good()) << "written elsewhere";
    RunResult show = RunBinary("save show --data-dir='" + dir + "'");
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("4321"), std::string::npos) << show.out;
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(MainBinary, UnknownCommandIsAnError) {
    RunResult r = RunBinary("--frames 1 dance");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown command 'dance'"), std::string::npos);
}

}  // namespace
