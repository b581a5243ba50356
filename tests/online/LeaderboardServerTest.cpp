// The game's leaderboard client against the real hexfall-server on the loopback (SQLite in a
// scratch folder, replays verified by this build's game binary): a run submitted while the
// server is down waits in the queue, the game restarts, the server comes up, the queue drains,
// the run verifies and shows on the board the client reads.
#include "online/Leaderboard.h"
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "support/TempDir.h"

#if defined(HEXFALL_SERVER_BINARY) && defined(HEXFALL_HAS_HTTPLIB)

namespace hexfall {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kVerifierMemory = "0";  // the sanitizer reserves more address space than any cap
#else
constexpr const char* kVerifierMemory = "1024";
#endif

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// hexfall-server on a given port; stopped by its pid.
class ServerProcess {
public:
    ServerProcess(const std::string& folder, int port) {
        std::vector<std::string> args = {HEXFALL_SERVER_BINARY, "serve", "--database", folder + "/db", "--listen",
                                         "127.0.0.1:" + std::to_string(port), "--verifier", HEXFALL_BINARY,
                                         "--verify-memory-mb", kVerifierMemory, "--quiet"};
        if (geteuid() == 0) args.insert(args.end(), {"--user", "nobody"});
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~ServerProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

private:
    pid_t pid_ = -1;
};

std::vector<uint8_t> RecordRun(const std::string& folder) {
    const std::string file = folder + "/run.replay";
    const std::string command = std::string(HEXFALL_BINARY) + " run --headless --seed 7 --bot kite --duration 12 --record " +
                                file + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    auto bytes = platform::ReadFileBytes(file);
    return bytes ? bytes.value() : std::vector<uint8_t>{};
}

// Pumps as the game's frames do, until `done` or `seconds` have gone by.
bool PumpUntil(Leaderboard& board, const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        board.Pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(LeaderboardServer, ARunQueuedWhileTheServerIsDownIsSentWhenItComesBackAndVerifies) {
    testing_support::TempDir dir;
    if (geteuid() == 0) ::chmod(dir.path().c_str(), 0777);  // the server drops to nobody
    const std::vector<uint8_t> replay = RecordRun(dir.path());
    ASSERT_FALSE(replay.empty()) << "the bot run was not recorded";
    std::vector<uint8_t> damaged = replay;
    damaged[damaged.size() / 2] ^= 0x5a;
    const int port = FreePort();
    ASSERT_GT(port, 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    const Leaderboard::Files files{dir.path() + "/game/online/queue", dir.path() + "/game/online/player.txt",
                                   dir.path() + "/game/online/runs.txt"};
    platform::Log::Clear();

    std::string key, damagedKey;
    {
        Leaderboard board(url, files);
        EXPECT_NE(board.ChooseName("Hexfall Team"), "");  // reserved
        ASSERT_EQ(board.ChooseName("Tester"), "");
        key = board.Submit(replay).value();
        damagedKey = board.Submit(damaged).value();
        ASSERT_TRUE(PumpUntil(board, [&] { return !board.busy() && !board.lastProblem().empty(); }, 15));
        EXPECT_EQ(board.StateText(key), "Queued");
        EXPECT_FALSE(board.reachable());
        EXPECT_NE(board.lastProblem().find("connect"), std::string::npos) << board.lastProblem();
        EXPECT_EQ(board.queued(), 2u);
    }

    // The game starts again and the server is up: the queue drains by itself.
    ServerProcess server(dir.path(), port);
    Leaderboard board(url, files);
    EXPECT_EQ(board.StateText(key), "Queued");
    ASSERT_TRUE(PumpUntil(board, [&] { return board.StateText(key).rfind("Verified #", 0) == 0 &&
                                              board.StateText(damagedKey).rfind("Refused: ", 0) == 0; }, 90))
        << board.StateText(key) << " / " << board.StateText(damagedKey) << " / " << board.lastProblem();
    EXPECT_EQ(board.StateText(key), "Verified #1");
    EXPECT_EQ(board.queued(), 0u);  // the refused run is dropped, with its reason kept

    // The player the server made is kept; its token is never written to the log.
    const PlayerIdentity identity = PlayerIdentity::Load(files.identity);
    EXPECT_TRUE(identity.registered());
    EXPECT_EQ(identity.name, "Tester");
    for (const auto& line : platform::Log::Lines()) EXPECT_EQ(line.text.find(identity.token), std::string::npos) << line.text;

    // The board shows the run, and its replay comes back as it was sent.
    BoardReading reading;
    bool read = false;
    board.ReadBoard("alltime/timed", [&](const BoardReading& r) { reading = r, read = true; });
    ASSERT_TRUE(PumpUntil(board, [&] { return read; }, 15));
    ASSERT_FALSE(reading.offline) << reading.error;
    ASSERT_EQ(reading.top.size(), 1u);
    EXPECT_EQ(reading.top[0].name, "Tester");
    EXPECT_GT(reading.top[0].survivalSeconds, 0);
    EXPECT_EQ(reading.yourRank, 1);
    std::vector<uint8_t> fetched;
    board.FetchReplay(reading.top[0].run, [&](const platform::Result<std::vector<uint8_t>>& f) {
        if (f) fetched = f.value();
        read = false;
    });
    ASSERT_TRUE(PumpUntil(board, [&] { return !read; }, 15));
    EXPECT_EQ(fetched, replay);

    // A game that lost its record of sent runs sends the run again: the server's "already
    // submitted" counts as sent.
    Leaderboard forgetful(url, {dir.path() + "/game2/queue", files.identity, dir.path() + "/game2/runs.txt"});
    const std::string again = forgetful.Submit(replay).value();
    ASSERT_TRUE(PumpUntil(forgetful, [&] { return forgetful.StateText(again).rfind("Verified", 0) == 0; }, 30))
        << forgetful.StateText(again);
    EXPECT_EQ(forgetful.queued(), 0u);
}

TEST(LeaderboardServer, AnOfflineBoardSaysSo) {
    Leaderboard board("http://127.0.0.1:" + std::to_string(FreePort()), {"/nonexistent/q", "/nonexistent/p", "/nonexistent/r"});
    BoardReading reading;
    bool read = false;
    board.ReadBoard("daily/today", [&](const BoardReading& r) { reading = r, read = true; });
    ASSERT_TRUE(PumpUntil(board, [&] { return read; }, 15));
    EXPECT_TRUE(reading.offline);
    EXPECT_TRUE(reading.top.empty());
}

}  // namespace
}  // namespace hexfall

#endif
