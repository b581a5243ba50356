/*
 * Writes one replay to a scratch folder, runs the game binary on it in a forked child under
 * resource limits, and turns the outcome into a Verdict. Verify prepares the files, forks, and
 * waits until the child ends or the wall limit passes; StartVerifier is the child's side and
 * finishes in exec or _exit. How the child ended is judged first, then its exit code, so a timeout
 * or a crash is settled without opening the report. Failures of the machinery give Unavailable,
 * and the job can be tried again; what the replay itself caused gives Rejected.
 */
#include "server/ReplayVerifier.h"
#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include "server/VerificationReport.h"

namespace server {

namespace {

constexpr int kExitMatches = 0;
constexpr int kExitUnreadable = 1;
constexpr int kExitMismatch = 3;
// Used by StartVerifier when chdir or execve fails; Verify turns it into Unavailable, so a broken
// installation does not reject a player's run.
constexpr int kExitCannotStart = 127;

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Asks for one byte more than `cap`, so an oversized file comes back longer than `cap` instead of
// looking complete. A file that is missing gives an empty string.
std::string ReadCapped(const std::string& path, size_t cap) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    text.resize(cap + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// A reason is shown to players: the scratch paths in it become words.
std::string WithoutPaths(std::string text, const std::string& replayPath, const std::string& folder) {
    // The replay's path must go first because it begins with the folder: "/tmp/s/7/run.replay:
    // bad" becomes "the replay: bad", whereas cutting "/tmp/s/7" first would leave "/run.replay:
    // bad".
    for (const auto& [path, word] : {std::pair{replayPath, std::string("the replay")}, std::pair{folder, std::string("")}}) {
        for (size_t at = text.find(path); !path.empty() && at != std::string::npos; at = text.find(path, at))
            text.replace(at, path.size(), word);
    }
    return text;
}

// Soft and hard limit are set alike, so the verifier cannot raise its own soft limit later.
void Limit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    setrlimit(resource, &limit);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartVerifier(const char* verifier, const char* replay, const char* report, const char* scratch,
                                const VerifierLimits& limits) {
    // Stays in force across the exec: the kernel kills the child when the worker thread that
    // forked it ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setpgid(0, 0);
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
    }
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    if (limits.memoryMegabytes > 0) Limit(RLIMIT_AS, static_cast<rlim_t>(limits.memoryMegabytes) << 20);
    // One second above the wall limit, so a single busy thread meets the wall limit first; several
    // threads together can use up the CPU time sooner.
    Limit(RLIMIT_CPU, static_cast<rlim_t>(limits.wallSeconds + 1));
    Limit(RLIMIT_FSIZE, 16u << 20);
    Limit(RLIMIT_NOFILE, 64);
    Limit(RLIMIT_CORE, 0);
    if (chdir(scratch) != 0) _exit(kExitCannotStart);
    std::string dataDir = std::string("HEXFALL_DATA_DIR=") + scratch;
    char* const argv[] = {const_cast<char*>(verifier), const_cast<char*>("replay"), const_cast<char*>(replay),
                          const_cast<char*>("--verify"), const_cast<char*>("--report"), const_cast<char*>(report),
                          nullptr};
    // The whole environment of the child: variables set for the server are not passed on.
    char* const envp[] = {dataDir.data(), const_cast<char*>("SDL_VIDEODRIVER=dummy"),
                          const_cast<char*>("SDL_AUDIODRIVER=dummy"), const_cast<char*>("SDL_RENDER_DRIVER=software"),
                          const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    execve(verifier, argv, envp);
    // Reached only when execve failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which exit would run and flush a second time.
    _exit(kExitCannotStart);
}

}  // namespace

ReplayVerifier::ReplayVerifier(std::string verifierPath, std::string scratchFolder, VerifierLimits limits)
    : verifierPath_(std::move(verifierPath)), scratchFolder_(std::move(scratchFolder)), limits_(limits) {}

// `name` must differ between calls running at once: the folder it names is emptied at the start
// and removed at the end.
Verdict ReplayVerifier::Verify(const std::vector<uint8_t>& replay, const std::string& name) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(scratchFolder_) / name;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const std::string replayPath = (folder / "run.replay").string();
    const std::string reportPath = (folder / "report.json").string();
    // Removes the folder on each return below. The child never gets that far, as it leaves through
    // exec or _exit, which run no destructors.
    struct Cleanup {
        fs::path folder;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{folder};
    if (!WriteFile(replayPath, replay)) return Verdict{Verdict::Kind::Unavailable, "cannot write the scratch file", {}};

    // Everything the child needs is made before fork: after it, nothing allocates.
    const std::string folderText = folder.string();
    const pid_t child = fork();
    if (child < 0) return Verdict{Verdict::Kind::Unavailable, "cannot start the verifier", {}};
    if (child == 0) StartVerifier(verifierPath_.c_str(), replayPath.c_str(), reportPath.c_str(), folderText.c_str(), limits_);
    // Parent and child both set the group, so it exists whichever of them runs first, and
    // kill(-child) below has a group to reach.
    setpgid(child, child);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.wallSeconds);
    int status = 0;
    bool timedOut = false;
    // Woken the moment the child ends (a pidfd), else by polling.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    // Only the polling fallback uses this: the pauses go 200, 400, 800 microseconds and so on,
    // doubling up to 20 ms.
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        // Asked before the deadline is checked, so a child that has already ended is judged by its
        // own status even when the time is up.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0 && errno != EINTR) return Verdict{Verdict::Kind::Unavailable, "lost the verifier", {}};
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            // Blocks only briefly after SIGKILL, and reaps the child so that no zombie stays
            // behind.
            waitpid(child, &status, 0);
            timedOut = true;
            break;
        }
        if (pidfd >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ended{pidfd, POLLIN, 0};
            // At least 1 ms: a negative timeout would make poll wait without end, and 0 would spin
            // through the last fraction of a millisecond.
            poll(&ended, 1, static_cast<int>(std::max<int64_t>(1, left.count())));
        } else {
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(20000));
        }
    }
    if (pidfd >= 0) close(pidfd);
    kill(-child, SIGKILL);  // anything the verifier left behind in its group

    if (timedOut)
        return Verdict{Verdict::Kind::Rejected,
                       "the replay took longer than " + std::to_string(limits_.wallSeconds) + " s to verify", {}};
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // With equal soft and hard CPU limits the kernel may end the child with either signal, so
        // both are read as the CPU limit.
        if (signal == SIGXCPU || signal == SIGKILL)
            return Verdict{Verdict::Kind::Rejected, "the replay used more than its share of CPU to verify", {}};
        return Verdict{Verdict::Kind::Rejected, "the replay stopped the verifier (signal " + std::to_string(signal) + ")", {}};
    }
    const int code = WEXITSTATUS(status);
    if (code == kExitCannotStart) return Verdict{Verdict::Kind::Unavailable, "the verifier cannot be started", {}};

    const auto report = VerificationReportParser::Parse(ReadCapped(reportPath, VerificationReportParser::kMaxBytes));
    const std::string reason = report ? WithoutPaths(report->reason, replayPath, folderText) : std::string();
    if (code == kExitMismatch)
        return Verdict{Verdict::Kind::Rejected,
                       "the replay does not reproduce its recorded result" + (reason.empty() ? "" : ": " + reason), {}};
    if (code == kExitUnreadable)
        return Verdict{Verdict::Kind::Rejected, reason.empty() ? "the replay cannot be read" : reason, {}};
    if (code != kExitMatches)
        return Verdict{Verdict::Kind::Rejected, "the verifier failed on the replay (exit " + std::to_string(code) + ")", {}};
    if (!report || report->result != "verified")
        return Verdict{Verdict::Kind::Rejected, "the verifier's report is missing or unreadable", {}};
    // The exit status and the report agree; the board shows what the server's own run found.
    const RunFigures& recorded = report->recorded;
    const RunFigures& replayed = report->replayed;
    // A second check on top of the exit code, over the state hash, kills and level; the other
    // figures are not compared.
    if (recorded.stateHash != replayed.stateHash || recorded.kills != replayed.kills || recorded.level != replayed.level)
        return Verdict{Verdict::Kind::Rejected, "the replay does not reproduce its recorded result", {}};
    return Verdict{Verdict::Kind::Verified, "", replayed};
}

}  // namespace server
