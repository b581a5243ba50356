/*
 * Feeds the parser of the verifier's JSON report one complete report, one refusal and a row of
 * damaged variants. Parse returns an empty optional for text it does not accept, and the figures
 * it does accept come from the "replayed" part.
 */
#include "server/VerificationReport.h"
#include <gtest/gtest.h>

namespace {

using server::VerificationReportParser;

// The base text for both tests. The recorded and replayed parts hold the same figures, and only
// the replayed one ends in two closing braces; the replacements below rely on that.
const std::string kVerified = R"({"result": "verified", "reason": "", "mode": "daily", "seed": 20270102,
  "daily": "2027-01-02", "ranked": true, "build": "1.0 abc", "content": "beef",
  "recorded": {"survival_seconds": 61.25, "level": 5, "kills": 140, "state_hash": "0123456789abcdef"},
  "replayed": {"survival_seconds": 61.25, "level": 5, "kills": 140, "state_hash": "0123456789abcdef"}})";

TEST(VerificationReport, ReadsTheHeaderAndBothResults) {
    const auto report = VerificationReportParser::Parse(kVerified);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->result, "verified");
    EXPECT_EQ(report->replayed.mode, "daily");
    EXPECT_EQ(report->replayed.seed, 20270102);
    EXPECT_EQ(report->replayed.daily, "2027-01-02");
    EXPECT_TRUE(report->replayed.ranked);
    EXPECT_DOUBLE_EQ(report->replayed.survivalSeconds, 61.25);
    EXPECT_EQ(report->replayed.level, 5);
    EXPECT_EQ(report->replayed.kills, 140);
    EXPECT_EQ(report->replayed.stateHash, "0123456789abcdef");

    // A refusal needs no header and no figures: result and reason are enough to be accepted.
    const auto refused = VerificationReportParser::Parse(R"({"result": "refused", "reason": "made with Hexfall 1.2 / other content"})");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, "made with Hexfall 1.2 / other content");
}

TEST(VerificationReport, RefusesReportsAHostileReplayCouldBendTheBoardWith) {
    // Replaces the first match only. The searched text must occur exactly as written in kVerified;
    // otherwise find returns npos and replace throws, so a changed base text cannot quietly leave
    // a case unaltered.
    const auto with = [](const std::string& from, const std::string& to) {
        std::string text = kVerified;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each edit damages one field. Patterns ending in "}}" reach the replayed figures, as the
    // recorded part closes with a single brace and a comma. Month 13 has the digits of a date but
    // names no month, so the form alone is not enough.
    const std::string cases[] = {
        "",
        "null",
        with(R"("result": "verified")", R"("result": "great")"),
        with(R"("mode": "daily")", R"("mode": "god")"),
        with(R"("seed": 20270102)", R"("seed": "x")"),
        with(R"("daily": "2027-01-02")", R"("daily": "2027-13-02")"),
        with(R"("daily": "2027-01-02")", R"("daily": "'; DROP TABLE runs; --")"),
        with(R"("ranked": true)", R"("ranked": 1)"),
        with(R"("survival_seconds": 61.25, "level": 5, "kills": 140, "state_hash": "0123456789abcdef"}})",
             R"("survival_seconds": -1, "level": 5, "kills": 140, "state_hash": "0123456789abcdef"}})"),
        with(R"("kills": 140, "state_hash": "0123456789abcdef"}})", R"("kills": 1e12, "state_hash": "0123456789abcdef"}})"),
        with(R"("state_hash": "0123456789abcdef"}})", R"("state_hash": "0123"}})"),
        with(R"("replayed": {)", R"("replay": {)"),
        std::string(VerificationReportParser::kMaxBytes + 1, ' '),
    };
    for (const std::string& text : cases) EXPECT_FALSE(VerificationReportParser::Parse(text)) << text.substr(0, 200);
}

}  // namespace
