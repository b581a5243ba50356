// hexfall-server as a process on the loopback, on the database the run uses (SQLite, or
// PostgreSQL under scripts/server-test-postgres), verifying with the fake verifier.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <cstdio>
#include "server/ServerRig.h"
#include "server/Store.h"

namespace {

using namespace server_testing;

// A reply as the tests look at it. Status 0 means that no reply came at all; a body that is not
// JSON leaves `body` discarded, while `raw` keeps the text for failure messages.
struct Answer {
    int status = 0;
    json body;
    std::string retryAfter;
    std::string raw;
};

Answer Post(const ServerProcess& server, const std::string& body) {
    httplib::Client client(server.url());
    // Must stay above the wait_seconds a submission asks for (10 by default), or the client would
    // give up while the server is still waiting for the verdict.
    client.set_read_timeout(30, 0);
    auto reply = client.Post("/api/v1/runs", body, "application/json");
    if (!reply) return {};
    return Answer{reply->status, json::parse(reply->body, nullptr, false), reply->get_header_value("Retry-After"), reply->body};
}

Answer Get(const ServerProcess& server, const std::string& path) {
    httplib::Client client(server.url());
    auto reply = client.Get(path.c_str());
    if (!reply) return {};
    return Answer{reply->status, json::parse(reply->body, nullptr, false), reply->get_header_value("Retry-After"), reply->body};
}

// Builds a submission from the replay and an identity: a name for a new player, or a player and
// token for a known one. An empty object leaves the identity out. Keys in `who` replace those
// already in the body.
json Submission(const std::string& replay, const json& who, int wait = 10) {
    json body{{"replay", Base64(replay)}, {"wait_seconds", wait}};
    body.update(who);
    return body;
}

// Waits for the run to leave the queue; its final answer.
Answer Settled(const ServerProcess& server, const std::string& digest, int seconds = 20) {
    Answer answer;
    // Twenty polls a second, so the default 20 s make 400 tries, plus the time the requests take.
    // When time runs out the last answer is returned as it is, and the caller's own check on the
    // status fails.
    for (int i = 0; i < seconds * 20; ++i) {
        answer = Get(server, "/api/v1/runs/" + digest);
        const std::string status = answer.body.is_object() ? answer.body.value("status", "") : "";
        if (status == "verified" || status == "rejected") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return answer;
}

// Follows runs from submission to board: two by Ada and one by Bob, then the board with and
// without a player, and the download of a replay.
TEST(ServerApi, ASubmittedRunIsVerifiedRankedAndWatchable) {
    TestDatabase database;
    ServerProcess server(database, {"--workers", "2"});
    ASSERT_GT(server.port(), 0);
    const std::string ada = FakeReplay({{"seed", 11}, {"survival_seconds", 95.5}, {"kills", 140}, {"level", 6}});
    const Answer first = Post(server, Submission(ada, {{"name", "Ada"}}).dump());
    ASSERT_EQ(first.status, 201) << first.raw;
    EXPECT_EQ(first.body["status"], "verified");
    EXPECT_EQ(first.body["run"], DigestOf(ada));
    EXPECT_EQ(first.body["kills"], 140);
    const std::string player = first.body["player"], token = first.body["token"];
    EXPECT_EQ(token.size(), 64u);

    // The same player again, with its token: no new token is handed out.
    const std::string again = FakeReplay({{"seed", 12}, {"survival_seconds", 30.0}});
    // Sends the player and token from the first answer in place of a name, which is what ties this
    // run to Ada instead of creating a second player.
    const Answer second = Post(server, Submission(again, {{"player", player}, {"token", token}}).dump());
    ASSERT_EQ(second.status, 201) << second.raw;
    EXPECT_FALSE(second.body.contains("token"));

    // The board goes by survival time: Bob's 120.0 beats Ada's 95.5, and her later 30.0 must
    // neither replace her best nor add a third row.
    const std::string bob = FakeReplay({{"seed", 13}, {"survival_seconds", 120.0}});
    const Answer third = Post(server, Submission(bob, {{"name", "Bob"}}).dump());
    ASSERT_EQ(third.status, 201) << third.raw;

    const Answer board = Get(server, "/api/v1/boards/alltime/timed?player=" + player);
    ASSERT_EQ(board.status, 200) << board.raw;
    ASSERT_EQ(board.body["top"].size(), 2u);
    EXPECT_EQ(board.body["top"][0]["name"], "Bob");
    EXPECT_EQ(board.body["top"][1]["name"], "Ada");
    EXPECT_EQ(board.body["top"][1]["run"], DigestOf(ada));  // Ada's best, not her latest
    EXPECT_EQ(board.body["you"]["rank"], 2);
    EXPECT_EQ(board.body["you"]["around"].size(), 2u);
    // Without a player in the query there is nobody to place, so "you" is null.
    EXPECT_TRUE(Get(server, "/api/v1/boards/alltime/timed").body["you"].is_null());

    httplib::Client client(server.url());
    auto replay = client.Get(("/api/v1/runs/" + DigestOf(ada) + "/replay").c_str());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->status, 200);
    // The download must match the submitted text byte for byte, not just carry the same figures.
    EXPECT_EQ(replay->body, ada);

    // Another front process on the same database answers the same ranks.
    if (UsingPostgres()) {
        // With no workers this process only answers requests, so equal boards must come from the
        // shared database and not from state held in the first process.
        ServerProcess other(database, {"--workers", "0"});
        EXPECT_EQ(Get(other, "/api/v1/boards/alltime/timed?player=" + player).body, board.body);
    }
}

TEST(ServerApi, DailyBoardsShowTheFirstRankedAttemptOfTheDay) {
    TestDatabase database;
    ServerProcess server(database, {"--workers", "1"});
    const std::string day = "2027-01-02";
    const json daily{{"mode", "daily"}, {"daily", day}, {"ranked", true}};
    // Both attempts carry the same day and differ in their figures and in "ranked"; update()
    // overwrites the true copied from `daily` for the later one.
    json ranked = daily, later = daily;
    ranked.update({{"seed", 1}, {"survival_seconds", 40.0}});
    later.update({{"seed", 2}, {"survival_seconds", 400.0}, {"ranked", false}});
    const Answer first = Post(server, Submission(FakeReplay(ranked), {{"name", "Ada"}}).dump());
    ASSERT_EQ(first.status, 201) << first.raw;
    const Answer second = Post(server, Submission(FakeReplay(later), {{"player", first.body["player"]},
                                                                     {"token", first.body["token"]}}).dump());
    ASSERT_EQ(second.status, 201) << second.raw;
    const Answer board = Get(server, "/api/v1/boards/daily/" + day);
    ASSERT_EQ(board.body["top"].size(), 1u);
    // The unranked attempt lasted ten times longer (400 s against 40 s), so a board that simply
    // took the best time would fail here.
    EXPECT_EQ(board.body["top"][0]["survival_seconds"], 40.0);
    EXPECT_EQ(Get(server, "/api/v1/boards/daily/today").status, 200);
    EXPECT_EQ(Get(server, "/api/v1/boards/daily/yesterday").status, 200);
    // "today" and "yesterday" are accepted in place of a date; another word is a bad request, not
    // an empty board.
    EXPECT_EQ(Get(server, "/api/v1/boards/daily/someday").status, 400);
}

TEST(ServerApi, EveryBadSubmissionIsRefusedWithItsReasonAndNothingIsScored) {
    TestDatabase database;
    // The limits are set low so that the cases reach them quickly: 2 s for a hanging verifier, and
    // 4 KB for a replay that carries 5000 characters of padding. The submission rates are set
    // high, as the owner's run and the 16 cases all come from one address and must not meet a 429.
    ServerProcess server(database, {"--workers", "2", "--verify-seconds", "2", "--lease-seconds", "10",
                                    "--max-replay-kb", "4", "--verify-memory-mb", "256",
                                    "--submits-per-minute", "600", "--player-submits-per-minute", "600"});
    // The only run here that verifies. The "duplicate" case sends the same replay again, and the
    // counts at the end expect just this one.
    const Answer owner = Post(server, Submission(FakeReplay({{"seed", 1}}), {{"name", "Ada"}}).dump());
    ASSERT_EQ(owner.status, 201) << owner.raw;
    const json ada{{"player", owner.body["player"]}, {"token", owner.body["token"]}};
    json wrongToken = ada;
    // Right player and right length, 64 characters, so only the value of the token is wrong.
    wrongToken["token"] = std::string(64, 'f');

    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* reason;
    };
    // The fake replays differ by seed, so each has a digest of its own. A reused seed with the
    // same fields would be answered 409 as a duplicate instead of with the reason under test. Give
    // a new case an unused seed.
    const std::vector<Case> cases = {
        {"tampered result", Submission(FakeReplay({{"seed", 2}, {"tamper", true}}), ada).dump(), 422, "does not reproduce its recorded result"},
        {"other build", Submission(FakeReplay({{"seed", 3}, {"build", "1.2"}}), ada).dump(), 422, "made with Hexfall 1.2 / other content"},
        {"not a replay", Submission("\x01\x02garbage", ada).dump(), 422, "not a replay file"},
        {"verifier hangs", Submission(FakeReplay({{"seed", 4}, {"behaviour", "hang"}}), ada).dump(), 422, "longer than 2 s"},
        {"verifier crashes", Submission(FakeReplay({{"seed", 5}, {"behaviour", "crash"}}), ada).dump(), 422, "stopped the verifier"},
        {"verifier eats memory", Submission(FakeReplay({{"seed", 6}, {"behaviour", "allocate"}}), ada).dump(), 422, "stopped the verifier"},
        {"duplicate", Submission(FakeReplay({{"seed", 1}}), ada).dump(), 409, "already submitted"},
        {"replay over the cap", Submission(FakeReplay({{"seed", 7}, {"pad", std::string(5000, 'x')}}), ada).dump(), 413, "larger than 4 KB"},
        {"body over the cap", std::string(200 * 1024, ' '), 413, "larger than the cap"},
        {"not JSON", "{\"replay\":", 400, "not JSON"},
        {"no replay", json{{"name", "Ada"}}.dump(), 400, "\"replay\""},
        {"bad base64", json{{"replay", "@@@"}, {"name", "Ada"}}.dump(), 400, "base64"},
        {"no name", Submission(FakeReplay({{"seed", 8}}), json::object()).dump(), 400, "needs a \"name\""},
        {"bad name", Submission(FakeReplay({{"seed", 9}}), {{"name", "a\tb"}}).dump(), 400, "only letters"},
        {"reserved name", Submission(FakeReplay({{"seed", 10}}), {{"name", "H3xfall Staff"}}).dump(), 400, "reserved"},
        {"wrong token", Submission(FakeReplay({{"seed", 11}}), wrongToken).dump(), 401, "wrong token"},
    };
    std::printf("| case | status | reason |\n| --- | --- | --- |\n");
    for (const Case& c : cases) {
        Answer answer = Post(server, c.body);
        // A 202 means that the verdict did not come within the submission's wait, so the run is
        // polled by its digest until it settles. The final answer then has the same status and
        // reason to check.
        if (answer.status == 202) answer = Settled(server, answer.body["run"]);  // slow verdicts
        std::printf("| %s | %d | %s |\n", c.what, answer.status,
                    answer.body.is_object() ? answer.body.value("reason", "").c_str() : "");
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.raw;
        // Stops the test here, since value() below throws when the body is not an object.
        ASSERT_TRUE(answer.body.is_object()) << c.what << ": " << answer.raw;
        const std::string reason = answer.body.value("reason", "");
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        // No internal path or trace in any answer.
        EXPECT_EQ(answer.raw.find("/tmp"), std::string::npos) << c.what;
        EXPECT_EQ(answer.raw.find(".cpp"), std::string::npos) << c.what;
    }
    const Answer stats = Get(server, "/api/v1/stats");
    // Of everything sent, only the owner's run counts as verified. Pending at 0 shows that the
    // refused runs have left the queue too.
    EXPECT_EQ(stats.body["verified"], 1);
    EXPECT_EQ(stats.body["board_entries"], 1);
    EXPECT_EQ(stats.body["pending"], 0);
    // A refused run's replay is not handed out.
    const std::string tampered = FakeReplay({{"seed", 2}, {"tamper", true}});
    // Rebuilt from the same fields as the "tampered result" case, so it has the same digest. The
    // run itself is still known and answers 422 with its verdict; only its replay is withheld,
    // with a 404.
    EXPECT_EQ(Get(server, "/api/v1/runs/" + DigestOf(tampered) + "/replay").status, 404);
    EXPECT_EQ(Get(server, "/api/v1/runs/" + DigestOf(tampered)).status, 422);
    EXPECT_EQ(Get(server, "/api/v1/runs/nothex").status, 400);
}

TEST(ServerApi, TooManyRequestsAreAnswered429WithRetryAfter) {
    TestDatabase database;
    // The per-player and general request limits are kept loose, so the limit on submissions from
    // one address is the one that trips.
    ServerProcess server(database, {"--submits-per-minute", "6", "--player-submits-per-minute", "60",
                                    "--requests-per-minute", "600"});
    // Bursts of 2 (a third of the minute's 6): the third submission from this address waits.
    int seed = 100;
    // A wait of 0 gets the 202 at once without staying for a verdict, so the three posts come
    // close together, before the 10 s that bring back a token have passed.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Post(server, Submission(FakeReplay({{"seed", seed++}}), {{"name", "Ada"}}, 0).dump()).status, 202);
    const Answer limited = Post(server, Submission(FakeReplay({{"seed", seed++}}), {{"name", "Ada"}}, 0).dump());
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body["error"], "rate_limited");
    // Six a minute is one token every 10 s, so the wait from an empty bucket lies between 1 and 10
    // s. atoi gives 0 for a missing header, which fails the lower bound.
    EXPECT_GE(std::atoi(limited.retryAfter.c_str()), 1);
    EXPECT_LE(std::atoi(limited.retryAfter.c_str()), 10);
    EXPECT_EQ(Get(server, "/api/v1/stats").body["runs"], 2);  // the refused one is not stored

    // Per player: a player over its share waits whatever its address.
    TestDatabase other;
    // The limits are now the other way round: the address has plenty, and the player's own share
    // of 3 a minute is what runs out.
    ServerProcess perPlayer(other, {"--submits-per-minute", "600", "--player-submits-per-minute", "3"});
    const Answer first = Post(perPlayer, Submission(FakeReplay({{"seed", 1}}), {{"name", "Bob"}}, 0).dump());
    ASSERT_EQ(first.status, 202) << first.raw;
    const json bob{{"player", first.body["player"]}, {"token", first.body["token"]}};
    int status = 0;
    // Bob's first run has already used part of his share. The loop does not fix which attempt is
    // refused, only that one of the next three is, and it stops at the first 429.
    for (int i = 0; i < 3 && status != 429; ++i)
        status = Post(perPlayer, Submission(FakeReplay({{"seed", 2 + i}}), bob, 0).dump()).status;
    EXPECT_EQ(status, 429);
}

TEST(ServerApi, AClientThatStallsMidBodyIsDropped) {
    TestDatabase database;
    ServerProcess server(database, {"--read-timeout-seconds", "1"});
    // A plain socket, because the HTTP client would send the whole body and could not stall
    // halfway.
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Promises 1000 bytes of body and sends 9, so the server is left waiting for the rest.
    const std::string partial = "POST /api/v1/runs HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n{\"replay\"";
    ASSERT_EQ(send(sock, partial.data(), partial.size(), 0), static_cast<ssize_t>(partial.size()));
    const auto started = std::chrono::steady_clock::now();
    // Keeps the test from blocking forever if the server holds the connection open: recv fails
    // after 10 s, the loop ends, and the 5 s check below reports it.
    timeval wait{10, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[512];
    // Reads and drops anything the server may send. The loop ends at 0, when the server closes, or
    // at -1, on an error or the timeout.
    while (recv(sock, buffer, sizeof buffer, 0) > 0) {
    }
    close(sock);
    // The server's read timeout is 1 s; the rest is slack for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(Get(server, "/api/v1/stats").body["runs"], 0);
}

TEST(ServerApi, TheWebBuildMayCallItFromAnotherOrigin) {
    TestDatabase database;
    ServerProcess server(database, {"--cors-origin", "https://play.example"});
    httplib::Client client(server.url());
    // A browser asks with OPTIONS before it posts JSON to another origin, and sends the POST only
    // if these headers allow the origin, the method and the Content-Type header.
    auto preflight = client.Options("/api/v1/runs", {{"Origin", "https://play.example"},
                                                     {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
    auto board = client.Get("/api/v1/boards/alltime/timed");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    // Scripts on another origin cannot read Retry-After unless it is exposed, and without it the
    // web build could not tell how long to wait after a 429.
    EXPECT_EQ(board->get_header_value("Access-Control-Expose-Headers"), "Retry-After");
}

// A front without workers holds the job while one worker is killed in the middle of it and a
// second one takes it over.
TEST(ServerApi, AKilledWorkersJobIsTakenAgainAfterItsLeaseAndCountedOnce) {
    TestDatabase database;
    ServerProcess front(database, {"--workers", "0"});
    // 1500 ms of work is long enough for the polling to catch the run as "verifying", yet under
    // the 2 s limit, so an undisturbed attempt succeeds.
    const std::string slow = FakeReplay({{"seed", 5}, {"cpu_ms", 1500}});
    const Answer submitted = Post(front, Submission(slow, {{"name", "Ada"}}, 0).dump());
    ASSERT_EQ(submitted.status, 202) << submitted.raw;
    {
        // The lease (3 s) is longer than the longest verification (2 s), so a live worker finishes
        // before its job can be taken by another.
        ServerProcess doomed(database, {"--lease-seconds", "3", "--verify-seconds", "2"}, "worker");
        // Polls for about 2 s at most. The assert after it matters: killing the worker before it
        // has taken the job would leave nothing to recover.
        for (int i = 0; i < 100 && Get(front, "/api/v1/runs/" + DigestOf(slow)).body.value("status", "") != "verifying"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(Get(front, "/api/v1/runs/" + DigestOf(slow)).body["status"], "verifying");
        doomed.Stop(SIGKILL);  // mid-verification: its child dies with it
    }
    ServerProcess heir(database, {"--lease-seconds", "3", "--verify-seconds", "2"}, "worker");
    // The heir may first have to wait out the rest of the 3 s lease and then needs 1.5 s for the
    // run, so 15 s leaves ample room.
    const Answer settled = Settled(front, DigestOf(slow), 15);
    EXPECT_EQ(settled.body["status"], "verified") << settled.raw;
    const auto store = server::OpenStore(database.url());
    // Two attempts, one for each worker, prove that the job really was taken twice; the single
    // board entry shows that it was still scored once.
    EXPECT_EQ(store->FindRun(DigestOf(slow))->attempts, 2);
    EXPECT_EQ(store->Counts().boardEntries, 1);
}

TEST(ServerApi, RootIsRefusedUnlessItNamesAUserToRunAs) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to start as root";
    TestDatabase database;
    // Port 0 lets the system pick a free one, and 2>&1 brings the error text into the pipe, which
    // otherwise carries standard output only.
    const std::string command = std::string(HEXFALL_SERVER_BINARY) + " --database '" + database.url() + "'" +
                                " --verifier " HEXFALL_FAKE_VERIFIER " --listen 127.0.0.1:0 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char line[512] = {};
    std::string output;
    while (std::fgets(line, sizeof line, pipe)) output += line;
    // The loop above ends once the command has closed its output. pclose then returns a wait
    // status, from which WEXITSTATUS takes the exit code.
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("refusing to run as root"), std::string::npos) << output;
    // With --user the same command serves, as that user (ServerProcess passes --user nobody).
    ServerProcess server(database, {});
    EXPECT_EQ(Get(server, "/api/v1/health").status, 200);
}

}  // namespace
