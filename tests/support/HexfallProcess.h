#pragma once
// The built game binary run as a player's shell would run it, its output kept.
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "support/TempDir.h"

namespace testing_support {

struct ProcessResult {
    int exitCode;
    std::string out, err;
};

inline std::string Slurp(const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// `env`: assignments put before the command ("NAME='value' ").
inline ProcessResult Hexfall(const TempDir& dir, const std::string& args, const std::string& env = "") {
    std::string out = dir.path() + "/out.txt", err = dir.path() + "/err.txt";
    std::string cmd = env + "'" + HEXFALL_BINARY + "' " + args + " >'" + out + "' 2>'" + err + "'";
    int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

}  // namespace testing_support
