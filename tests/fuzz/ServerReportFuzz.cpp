// The server's reader of verification reports on arbitrary text (a hostile replay ran in the
// verifier that wrote it): no crash; a report it accepts has figures in range, and written out
// again reads back to the same figures.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include "server/VerificationReport.h"

namespace {

nlohmann::json FiguresJson(const server::RunFigures& f) {
    return {{"survival_seconds", f.survivalSeconds}, {"level", f.level}, {"kills", f.kills}, {"state_hash", f.stateHash}};
}

bool Same(const server::RunFigures& a, const server::RunFigures& b) {
    return a.mode == b.mode && a.seed == b.seed && a.daily == b.daily && a.ranked == b.ranked &&
           a.survivalSeconds == b.survivalSeconds && a.level == b.level && a.kills == b.kills &&
           a.stateHash == b.stateHash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using server::VerificationReportParser;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto report = VerificationReportParser::Parse(text);
    if (!report) return 0;
    if (report->result != "verified" && report->result != "mismatch" && report->result != "refused") std::abort();
    if (report->result == "refused") return 0;
    for (const auto* f : {&report->recorded, &report->replayed}) {
        if (!std::isfinite(f->survivalSeconds) || f->survivalSeconds < 0) std::abort();
        if (f->level < 0 || f->kills < 0 || f->stateHash.size() != 16) std::abort();
    }
    const auto& h = report->replayed;
    const nlohmann::json again{{"result", report->result}, {"reason", report->reason}, {"mode", h.mode},
                               {"seed", h.seed}, {"daily", h.daily.empty() ? nlohmann::json(nullptr) : nlohmann::json(h.daily)},
                               {"ranked", h.ranked}, {"recorded", FiguresJson(report->recorded)},
                               {"replayed", FiguresJson(report->replayed)}};
    const auto reread = VerificationReportParser::Parse(again.dump());
    if (!reread || !Same(reread->replayed, report->replayed) || !Same(reread->recorded, report->recorded)) std::abort();
    return 0;
}
