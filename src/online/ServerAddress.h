#pragma once
// Where the leaderboard lives: `--server URL` on the command line, else the "LeaderboardServer"
// preference. With neither the game shows no online parts at all.
#include <string>

namespace hexfall {

class ServerAddress {
public:
    static constexpr const char* kPreferenceKey = "LeaderboardServer";

    // The address in use, "" when there is none (or this build cannot go online).
    static const std::string& Current();
    static bool Set() { return !Current().empty(); }
    // Takes `url` (trailing slashes dropped); "" turns online off. False, and nothing changes,
    // when it is not an http(s) address; `why` says what is wrong.
    static bool Use(const std::string& url, std::string& why);
    // The preference, read from the data folder's preferences file; a bad one is logged and ignored.
    static void UsePreference();
    // What is wrong with `url` as an address, "" when nothing.
    static std::string Problem(const std::string& url);
};

}  // namespace hexfall
