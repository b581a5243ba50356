// The verifier in a child process, on the fake verifier (the test double of `hexfall replay
// --verify`): what each kind of replay, hostile ones included, comes to.
#include "server/ReplayVerifier.h"
#include <gtest/gtest.h>
#include "server/ServerRig.h"
#include "support/TempDir.h"

namespace {

using server::ReplayVerifier;
using server::Verdict;
using server_testing::FakeReplay;

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Walks one table of replays through a single verifier. All cases use the same job name, so a file
// left by one case would be in the way of the next.
TEST(ReplayVerifier, EachReplayComesToItsVerdictAndReasonWithoutAPath) {
    testing_support::TempDir scratch;
    // The 2 is the limit in seconds that the "hangs" and "spins" cases run into; the double would
    // otherwise go on for an hour.
    const ReplayVerifier verifier(HEXFALL_FAKE_VERIFIER, scratch.path(), {2, 256});
    struct Case {
        const char* what;
        std::string replay;
        Verdict::Kind kind;
        const char* reason;
    };
    const Case cases[] = {
        {"verifies", FakeReplay({{"kills", 77}}), Verdict::Kind::Verified, ""},
        {"tampered", FakeReplay({{"tamper", true}}), Verdict::Kind::Rejected, "does not reproduce"},
        {"other build", FakeReplay({{"build", "1.2"}}), Verdict::Kind::Rejected, "made with Hexfall 1.2 / other content"},
        {"not a replay", "\x89garbage", Verdict::Kind::Rejected, "not a replay file: the replay"},
        {"report unreadable", FakeReplay({{"behaviour", "bad_report"}}), Verdict::Kind::Rejected, "report"},
        {"crashes", FakeReplay({{"behaviour", "crash"}}), Verdict::Kind::Rejected, "stopped the verifier"},
        {"hangs", FakeReplay({{"behaviour", "hang"}}), Verdict::Kind::Rejected, "longer than 2 s"},
        {"spins", FakeReplay({{"behaviour", "spin"}}), Verdict::Kind::Rejected, "longer than 2 s"},
        {"eats memory", FakeReplay({{"behaviour", "allocate"}}), Verdict::Kind::Rejected, "stopped the verifier"},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const Verdict verdict = verifier.Verify(Bytes(c.replay), "job");
        // The 2 s limit plus 2 s of slack for starting and ending the child process.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4)) << c.what;
        EXPECT_EQ(verdict.kind, c.kind) << c.what << ": " << verdict.reason;
        // An empty expected reason is found at position 0 of any string, so the "verifies" case
        // accepts whatever reason comes back.
        EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << c.what << ": " << verdict.reason;
        // For "not a replay" the double puts the file's full path in its reason. The expected text
        // ends in "the replay" instead, so the path has to be replaced before the verdict is
        // returned.
        EXPECT_EQ(verdict.reason.find(scratch.path()), std::string::npos) << c.what << ": " << verdict.reason;
        if (c.kind == Verdict::Kind::Verified) {
            EXPECT_EQ(verdict.figures.kills, 77);
        }
    }
    // Nothing is left behind in the scratch folder.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

// A program that cannot be started says nothing about the replay, so the verdict must be
// Unavailable and not Rejected, which would blame the player's run.
TEST(ReplayVerifier, AVerifierThatCannotStartLeavesTheJobForLater) {
    testing_support::TempDir scratch;
    const ReplayVerifier verifier(scratch.File("no-such-verifier"), scratch.path(), {2, 256});
    EXPECT_EQ(verifier.Verify(Bytes(FakeReplay({})), "job").kind, Verdict::Kind::Unavailable);
}

}  // namespace
