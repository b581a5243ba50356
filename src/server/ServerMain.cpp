// hexfall-server: the leaderboard's API and its verification workers.
#include <signal.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>
#include "server/ApiServer.h"
#include "server/Privileges.h"
#include "server/ReplayVerifier.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/Store.h"
#include "server/StoreError.h"
#include "server/TokenVault.h"
#include "server/VerificationWorker.h"

namespace {

// Follows the kernel's link to the running binary, so the current folder does not matter. If the
// link cannot be read, the bare name is returned and main resolves it against the current folder.
std::string NextToThisProgram(const std::string& name) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? name : (self.parent_path() / name).string();
}

std::string FreshScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the X's in place, so `pattern` itself ends up holding the path of the new
    // folder. An empty TMPDIR counts as unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hexfall-verify-XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

std::string HostName() {
    // Zeroed, and offered one byte short, so the text stays terminated even when a long host name
    // is cut.
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// rfind from position 0 can match only at the start, which makes it a prefix test.
bool IsPostgres(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace server;
    std::string error;
    const auto options = ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    // No options and no error means help was asked for: usage goes to stdout with exit 0. A real
    // mistake sends it to stderr with exit 2.
    if (!options) {
        std::fputs(ServerOptions::Usage(), error.empty() ? stdout : stderr);
        if (!error.empty()) std::fprintf(stderr, "hexfall-server: %s\n", error.c_str());
        return error.empty() ? 0 : 2;
    }
    ServerLog::SetQuiet(options->quiet);
    if (!TokenVault::Init()) {
        ServerLog::Error("libsodium cannot start");
        return 1;
    }

    // SIGINT and SIGTERM are waited for by one thread; every other thread has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the first thread is started, since threads inherit the mask. The verifier
    // child inherits it too, which is one reason it is stopped with SIGKILL.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then returns an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    const bool serving = options->role == ServerOptions::Role::Serve;
    // Root goes first: nothing is opened, bound or run as root (so a port under 1024 needs a
    // proxy in front, or the capability to bind it).
    if (const auto problem = Privileges::DropRoot(options->user)) {
        ServerLog::Error(*problem);
        return 1;
    }
    // Declared before the worker threads that use it by reference, so it outlives them.
    std::unique_ptr<Store> store;
    try {
        store = OpenStore(options->database);
        store->Migrate();
    } catch (const StoreError& failure) {
        ServerLog::Error(failure.what());
        return 1;
    }

    int workers = options->workers;
    // The command line takes 0 to 256, so a negative count means --workers was not given. An
    // explicit 0 is kept; otherwise the default is 0 when serving from PostgreSQL, where separate
    // worker processes can claim the jobs, and 1 in the other cases.
    if (workers < 0) workers = serving ? (IsPostgres(options->database) ? 0 : 1) : 1;
    // Absolute: the verifier starts in its scratch folder.
    const std::string verifierPath = std::filesystem::absolute(
        options->verifierPath.empty() ? NextToThisProgram("hexfall") : options->verifierPath).string();
    const std::string scratch = options->scratchFolder.empty() ? FreshScratchFolder() : options->scratchFolder;
    // Checked once at the start instead of failing job by job. A process without workers needs no
    // verifier and skips this.
    if (workers > 0) {
        if (access(verifierPath.c_str(), X_OK) != 0) {
            ServerLog::Error("the verifier cannot be run: " + verifierPath);
            return 1;
        }
        std::error_code ec;
        std::filesystem::create_directories(scratch, ec);
        if (scratch.empty() || ec) {
            ServerLog::Error("cannot make the scratch folder for verification");
            return 1;
        }
    }
    const ReplayVerifier verifier(verifierPath, scratch, options->limits);
    std::atomic<bool> stop{false};
    std::vector<std::thread> workerThreads;
    // Host, process and index tell lease holders apart across machines, as in "box:4312:0".
    const std::string workerPrefix = HostName() + ":" + std::to_string(getpid()) + ":";
    for (int i = 0; i < workers; ++i) {
        // `i` is copied because the loop goes on changing it; the rest is captured by reference,
        // so main must join these threads before it returns.
        workerThreads.emplace_back([&, i] {
            VerificationWorker worker(*store, verifier, workerPrefix + std::to_string(i), options->worker);
            worker.Run(stop);
        });
    }

    std::unique_ptr<ApiServer> api;
    int port = -1;
    if (serving) {
        api = std::make_unique<ApiServer>(*store, options->api);
        port = api->Bind(options->host, options->port);
        if (port < 0) {
            ServerLog::Error("cannot listen on " + options->host + ":" + std::to_string(options->port));
            stop = true;
            // Destroying a std::thread that was not joined would terminate the process, so this
            // early exit joins them too.
            for (auto& thread : workerThreads) thread.join();
            return 1;
        }
        if (!options->portFile.empty()) {
            // Written under another name and then renamed, so a program waiting for the port file
            // never reads it half written. The temporary stream closes at the end of this
            // statement, before the rename.
            std::ofstream(options->portFile + ".tmp") << port << "\n";
            std::filesystem::rename(options->portFile + ".tmp", options->portFile);
        }
    }
    ServerLog::Info(std::string(serving ? "serving" : "verifying") + (serving ? " on " + options->host + ":" + std::to_string(port) : "") +
                    " with " + std::to_string(workers) + " worker(s), database " +
                    (IsPostgres(options->database) ? "PostgreSQL" : "SQLite in " + options->database));

    // Started once `api` is final, so the thread can read it without a lock. As sigwait returns in
    // an ordinary thread, Stop is not bound by the rules for signal handlers.
    std::thread signalWaiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        stop = true;
        if (api) api->Stop();
    });
    if (serving) {
        api->Listen();
    } else {
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Set here as well, because Listen can return without a signal and the workers would otherwise
    // go on.
    stop = true;
    for (auto& thread : workerThreads) thread.join();
    // The waiter is still in sigwait when the API stopped on its own: wake it.
    kill(getpid(), SIGTERM);
    // If the waiter had already taken a signal, the extra SIGTERM just stays pending: it is
    // blocked in this thread, so the cleanup below still runs.
    signalWaiter.join();
    // Only a folder made by this process is removed; one given with --scratch is left in place.
    if (options->scratchFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    ServerLog::Info("stopped");
    return 0;
}
