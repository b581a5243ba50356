#pragma once
// Start-up flags. Flags come first; the first plain word (a command such as `save` or `run`)
// and everything after it are passed on in `rest`, except --data-dir, which is global and is
// taken wherever it stands (up to a "--").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hexfall {

struct CommandLine {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    bool startInGame = false;
    std::optional<int> frames;
    std::string screenshot;
    std::string panel;   // developer aid: a screen the game opens by itself (names are the game's)
    std::string spells;  // raw text of --spells; the game reads it
    bool noLevelUps = false;
    std::optional<std::string> server;  // --server URL
    bool help = false;
    std::vector<std::string> rest;
};

struct ParseResult {
    CommandLine commandLine;
    std::string error;  // empty when the flags were understood
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(int argc, char** argv);
std::string Usage();

}  // namespace hexfall
