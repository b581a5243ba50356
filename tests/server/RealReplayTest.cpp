// The server verifying real replays with the game binary of this build: short bot runs recorded
// by `hexfall run --headless --record`, submitted, re-simulated by `hexfall replay --verify`.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include "server/ServerRig.h"

namespace {

using namespace server_testing;

#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kVerifierMemory = "0";  // the sanitizer reserves more address space than any cap
#else
constexpr const char* kVerifierMemory = "1024";
#endif

// A file that cannot be opened reads as an empty string, which Record passes on to its caller as
// "nothing recorded".
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Records a bot run; empty when this build cannot record.
std::string Record(const std::string& folder, int seed, int seconds, json& report) {
    // The file name is built from the seed, and the test below opens "seed3.replay" again by that
    // name, so the two must change together.
    const std::string file = folder + "/seed" + std::to_string(seed) + ".replay";
    const std::string reportPath = file + ".json";
    const std::string command = std::string(HEXFALL_BINARY) + " run --headless --seed " + std::to_string(seed) +
                                " --bot kite --duration " + std::to_string(seconds) + " --record " + file +
                                " --report " + reportPath + " >/dev/null 2>&1";
    // On a non-zero exit the report is left untouched. The parse runs without exceptions, so a
    // malformed report becomes a discarded value and shows up later as a failed comparison.
    if (std::system(command.c_str()) != 0) return "";
    report = json::parse(ReadFile(reportPath), nullptr, false);
    return ReadFile(file);
}

TEST(RealReplay, RecordedBotRunsVerifyAndATamperedOneDoesNot) {
    TestDatabase database;
    json report;
    const std::string replay = Record(database.scratch(), 3, 20, report);
    if (replay.empty()) GTEST_SKIP() << "this build's hexfall cannot record replays yet";
    ServerProcess server(database, {"--workers", "2", "--verifier", HEXFALL_BINARY, "--verify-memory-mb", kVerifierMemory});

    httplib::Client client(server.url());
    // Longer than the 20 s the submission asks the server to wait, so the server's answer comes
    // before the client gives up.
    client.set_read_timeout(30, 0);
    const json body{{"replay", Base64(replay)}, {"name", "Ada"}, {"wait_seconds", 20}};
    auto answer = client.Post("/api/v1/runs", body.dump(), "application/json");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 201) << answer->body;
    const json run = json::parse(answer->body);
    EXPECT_EQ(run["level"], report["level"]);
    EXPECT_EQ(run["kills"], report["kills_total"]);
    // The hash the server shows is the one the game's own verification prints.
    const std::string verifyReport = database.scratch() + "/verify.json";
    // Runs the verifier directly on the file Record left in the scratch folder, apart from the
    // server. The comparison takes the "replayed" hash, the one that was computed again, and not
    // the "recorded" one.
    ASSERT_EQ(std::system((std::string(HEXFALL_BINARY) + " replay " + database.scratch() + "/seed3.replay --verify --report " +
                           verifyReport + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(run["state_hash"], json::parse(ReadFile(verifyReport))["replayed"]["state_hash"]);

    // Damaged replays: refused with the verifier's reason, never scored.
    std::string flipped = replay, header = replay;
    // XOR with a non-zero mask changes the byte whatever it was, so the damaged copy can never
    // equal the original.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
    header[6] = static_cast<char>(header[6] ^ 0x01);
    const std::pair<const char*, std::string> damaged[] = {
        {"a byte of the intents changed", flipped},
        {"a byte of the header changed", header},
        {"cut in half", replay.substr(0, replay.size() / 2)},
        {"a replay's first bytes only", replay.substr(0, 8)},
    };
    std::printf("| real replay | status | reason |\n| --- | --- | --- |\n");
    for (const auto& [what, bytes] : damaged) {
        // Sent with the first run's player and token, so the identity is good and the damage to
        // the bytes is what has to bring the 422.
        const json bad{{"replay", Base64(bytes)}, {"player", run["player"]}, {"token", run["token"]}, {"wait_seconds", 20}};
        answer = client.Post("/api/v1/runs", bad.dump(), "application/json");
        ASSERT_TRUE(answer) << what;
        const std::string reason = json::parse(answer->body).value("reason", "");
        std::printf("| %s | %d | %s |\n", what, answer->status, reason.c_str());
        EXPECT_EQ(answer->status, 422) << what << ": " << answer->body;
        EXPECT_FALSE(reason.empty()) << what;
        // The verifier works on a file on disk, and where that file lies must not reach the client
        // through the reason.
        EXPECT_EQ(reason.find("/tmp"), std::string::npos) << what << ": " << reason;
    }
    auto stats = client.Get("/api/v1/stats");
    ASSERT_TRUE(stats);
    // The intact run holds the single entry; a damaged copy that had been scored would show up
    // here.
    EXPECT_EQ(json::parse(stats->body)["board_entries"], 1);
}

}  // namespace
