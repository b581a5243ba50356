#pragma once
// The report the verifier writes (`hexfall replay FILE --verify --report R.json`):
//   {"result": "verified"|"mismatch"|"refused", "reason": "...", "mode": "timed", "seed": 7,
//    "daily": "2027-01-02" or null, "ranked": true, "build": "...", "content": "hex",
//    "recorded": {"survival_seconds": 61.5, "level": 4, "kills": 120, "state_hash": "16 hex"},
//    "replayed": {...the same fields}}
// Read as untrusted text: the verifier ran a hostile replay.
#include <optional>
#include <string>
#include "server/Store.h"

namespace server {

struct VerificationReport {
    std::string result;
    std::string reason;
    std::string build;
    RunFigures recorded;  // mode, seed, daily and ranked are the header's, in both
    RunFigures replayed;
};

class VerificationReportParser {
public:
    static constexpr size_t kMaxBytes = 64 * 1024;
    // None when the text is not such a report (the fields' types, ranges and formats checked).
    static std::optional<VerificationReport> Parse(const std::string& text);
};

}  // namespace server
