/*
 * Forks and execs the server binary from a test and hands the test a base URL to talk to. The
 * constructor returns once the child has written its port to a file in the database's scratch
 * folder, so requests can follow at once. The free functions build request material: a replay
 * body, its base64 form and its digest. The database object must outlive the process, which keeps
 * using its URL and folder.
 */
#pragma once
// A hexfall-server process for a test: started on a free port with the fake verifier (the test
// double of `hexfall replay --verify`), stopped at the end. Started by root it runs as `nobody`.
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <string>
#include <thread>
#include <vector>
#include "server/TokenVault.h"
#include "server/TestDatabase.h"

namespace server_testing {

using nlohmann::json;

class ServerProcess {
public:
    // `args` after the role; `role` is "serve" or "worker".
    ServerProcess(const TestDatabase& database, std::vector<std::string> args, const std::string& role = "serve")
        : portFile_(database.scratch() + "/port-" + std::to_string(counter_++)) {
        // The binary's path comes first because execv takes both the program and argv[0] from this
        // list.
        std::vector<std::string> all = {HEXFALL_SERVER_BINARY, role, "--database", database.url(),
                                        "--verifier", HEXFALL_FAKE_VERIFIER, "--quiet"};
        // Port 0 lets the system choose a free port, so the number is known only through the port
        // file.
        if (role == "serve") all.insert(all.end(), {"--listen", "127.0.0.1:0", "--port-file", portFile_});
        if (geteuid() == 0) all.insert(all.end(), {"--user", "nobody"});
        // The test's own arguments go last, after the defaults.
        all.insert(all.end(), args.begin(), args.end());
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (auto& arg : all) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv failed; _exit ends the child without running the test
            // process's exit handlers or flushing its copied buffers.
            _exit(127);
        }
        // A worker gets no port file, so there is nothing to wait for and port() stays 0.
        if (role != "serve") return;
        // Polls for up to 200 x 25 ms, about 5 seconds; a missing or still empty file leaves port_
        // at 0 and the loop goes on.
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            std::ifstream(portFile_) >> port_;
            if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    ~ServerProcess() { Stop(SIGTERM); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Waits until the child has ended and reaps it. Clearing pid_ makes a later call do nothing,
    // so a test may stop the server itself, with SIGKILL for example, before the destructor runs.
    void Stop(int signal) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    // Gives each process of a test run its own port file, even when several share one database
    // folder.
    static inline int counter_ = 0;
    std::string portFile_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A fake replay: JSON the test double reads (FakeVerifier.cpp lists its fields).
inline std::string FakeReplay(json fields) {
    json replay{{"fake_replay", 1}, {"build", "test"}, {"mode", "timed"}, {"seed", 1}, {"daily", nullptr},
                {"ranked", false}, {"survival_seconds", 60.0}, {"level", 3}, {"kills", 50},
                {"state_hash", "00112233aabbccdd"}};
    // Given fields replace defaults of the same name and new ones are added; anything but an
    // object leaves the defaults as they are.
    if (fields.is_object()) replay.update(fields);
    return replay.dump();
}

inline std::string Base64(const std::string& bytes) {
    // The encoded length counts a closing zero byte, which pop_back removes: 2 bytes need 4
    // characters plus 1, and the result holds 4.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();
    return out;
}

inline std::string DigestOf(const std::string& bytes) {
    return server::TokenVault::Digest(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace server_testing
