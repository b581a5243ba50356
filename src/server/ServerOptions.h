#pragma once
// The command line of hexfall-server:
//   hexfall-server [serve] [options]    the HTTP API (and, with SQLite, the verification workers)
//   hexfall-server worker [options]     verification workers only, against a shared database
#include <optional>
#include <string>
#include <vector>
#include "server/ApiServer.h"
#include "server/ReplayVerifier.h"
#include "server/VerificationWorker.h"

namespace server {

struct ServerOptions {
    enum class Role { Serve, Worker };
    Role role = Role::Serve;
    std::string database = "leaderboard-data";
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string portFile;      // the bound port is written here (for --listen HOST:0)
    std::string verifierPath;  // default: the hexfall next to this binary
    std::string scratchFolder; // default: a fresh folder under TMPDIR
    std::string user;          // started by root: drop to this user
    int workers = -1;          // -1: 1 with SQLite in `serve`, 0 with PostgreSQL; `worker` 1
    bool quiet = false;
    ApiSettings api;
    VerifierLimits limits;
    WorkerSettings worker;

    static const char* Usage();
    // The options, or the reason the command line is wrong.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
};

}  // namespace server
