#pragma once
// The player as the leaderboard knows them: the display name they chose and, once their first
// run was accepted, the anonymous id and secret token the server handed out. Kept in the data
// folder's "online/player.txt", written atomically; the token is never logged.
#include <string>
#include "platform/io/Result.h"

namespace hexfall {

class PlayerIdentity {
public:
    static constexpr const char* kFileName = "online/player.txt";

    std::string name;
    std::string player;  // the server's public id, "" until the first run was accepted
    std::string token;   // the secret that proves it

    bool registered() const { return !player.empty() && !token.empty(); }

    static std::string DefaultPath();
    // A missing file is a player who has not chosen a name yet. A damaged one is set aside
    // (and logged), and reads as that too: the next accepted run makes a new player.
    static PlayerIdentity Load(const std::string& path);
    platform::Status Save(const std::string& path) const;
};

}  // namespace hexfall
