#pragma once
// The server never runs as root. Started by root, it needs `--user NAME` and drops to that user
// (groups, group, user, in that order, checked afterwards) once the port is bound and before the
// database is opened or a replay is touched; started by root without it, it refuses to run.
#include <optional>
#include <string>

namespace server {

class Privileges {
public:
    // None when the process now runs as an ordinary user; else why it cannot.
    static std::optional<std::string> DropRoot(const std::string& user);
};

}  // namespace server
