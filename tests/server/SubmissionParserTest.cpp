/*
 * Checks how a submission's JSON body becomes either a SubmissionRequest or a RequestProblem with
 * an HTTP status and a reason. Parse returns a variant, so each test first asserts which
 * alternative it holds and only then reads it. The parser is built with the largest replay size it
 * accepts, counted in decoded bytes.
 */
#include "server/SubmissionParser.h"
#include <gtest/gtest.h>

namespace {

using server::RequestProblem;
using server::SubmissionParser;
using server::SubmissionRequest;

// Well-formed credentials: 32 and 64 characters, all of them hex digits. The parser judges their
// form only; no player store is involved here.
const std::string kPlayer(32, 'a');
const std::string kToken(64, 'b');

TEST(SubmissionParser, ReadsAFirstSubmissionAndAKnownPlayers) {
    const SubmissionParser parser(16);
    auto first = parser.Parse(R"({"replay": "aGVsbG8=", "name": "Ada", "wait_seconds": 5})");
    ASSERT_TRUE(std::holds_alternative<SubmissionRequest>(first));
    const auto& a = std::get<SubmissionRequest>(first);
    EXPECT_EQ(std::string(a.replay.begin(), a.replay.end()), "hello");
    EXPECT_EQ(a.name, "Ada");
    EXPECT_EQ(a.waitSeconds, 5);
    // A first submission brings a name and no player id; an empty player tells the two kinds of
    // request apart.
    EXPECT_TRUE(a.player.empty());

    // The raw string is closed and reopened around each value to splice the constants into the
    // JSON.
    auto known = parser.Parse(R"({"replay": "aGk=", "player": ")" + kPlayer + R"(", "token": ")" + kToken + R"("})");
    ASSERT_TRUE(std::holds_alternative<SubmissionRequest>(known));
    EXPECT_EQ(std::get<SubmissionRequest>(known).player, kPlayer);
    EXPECT_EQ(std::get<SubmissionRequest>(known).token, kToken);
}

TEST(SubmissionParser, RefusesEachMalformedBodyWithItsStatusAndReason) {
    const SubmissionParser parser(16);  // 16 bytes: base64 of 17 is too large
    struct Case {
        std::string body;
        int status;
        // A fragment that must occur in the reason, so the rest of the wording is free to change.
        const char* reason;
    };
    // Each body is meant to break one rule, so the fragment shows which check answered. The 4000
    // characters would decode to 3000 bytes, far over the limit of 16. A token of the wrong length
    // gets 401 like any wrong token, while a malformed player id gets 400.
    const Case cases[] = {
        {"", 400, "not JSON"},
        {"{\"replay\": \"aGk=\"", 400, "not JSON"},
        {"[1, 2]", 400, "JSON object"},
        {R"({"name": "Ada"})", 400, "\"replay\""},
        {R"({"replay": 12, "name": "Ada"})", 400, "\"replay\""},
        {R"({"replay": "not base64!", "name": "Ada"})", 400, "base64"},
        {R"({"replay": "aGk=aGk=", "name": "Ada"})", 400, "base64"},
        {R"({"replay": "", "name": "Ada"})", 400, "empty"},
        {R"({"replay": "MDEyMzQ1Njc4OWFiY2RlZmc=", "name": "Ada"})", 413, "larger"},
        {R"({"replay": ")" + std::string(4000, 'A') + R"(", "name": "Ada"})", 413, "larger"},
        {R"({"replay": "aGk="})", 400, "\"name\""},
        {R"({"replay": "aGk=", "name": 7})", 400, "\"name\""},
        {R"({"replay": "aGk=", "player": "../etc", "token": "x"})", 400, "player id"},
        {R"({"replay": "aGk=", "player": ")" + kPlayer + R"(", "token": "short"})", 401, "wrong token"},
        {R"({"replay": "aGk=", "name": "Ada", "wait_seconds": 99})", 400, "wait_seconds"},
        {R"({"replay": "aGk=", "name": "Ada", "wait_seconds": 1.5})", 400, "wait_seconds"},
    };
    for (const Case& c : cases) {
        const auto parsed = parser.Parse(c.body);
        ASSERT_TRUE(std::holds_alternative<RequestProblem>(parsed)) << c.body.substr(0, 80);
        const auto& problem = std::get<RequestProblem>(parsed);
        EXPECT_EQ(problem.status, c.status) << c.body.substr(0, 80);
        EXPECT_NE(problem.reason.find(c.reason), std::string::npos) << c.body.substr(0, 80) << ": " << problem.reason;
    }
}

}  // namespace
