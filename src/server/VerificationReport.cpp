/*
 * Turns the verifier's JSON text into a VerificationReport, or into nothing when a required field
 * is missing, mistyped or out of range. Parse settles the result first and leaves early for a
 * refused file. Otherwise it reads the header fields once, copies them into both figure sets and
 * lets ReadFigures fill in what each set has of its own. The helpers signal a bad field by
 * returning false, so a half-filled report never leaves Parse.
 */
#include "server/VerificationReport.h"
#include <cmath>
#include <nlohmann/json.hpp>

namespace server {

namespace {

using nlohmann::json;

// The length test comes first, so the fixed indices below stay inside the text. Day and month are
// checked separately: "2027-13-01" fails, and 31 is the day limit for every month.
bool IsDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    const int day = (text[8] - '0') * 10 + (text[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool IsStateHash(const std::string& text) {
    if (text.size() != 16) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// Writes `out` only on success. A number written as 120.0 is a float to the JSON library and is
// refused.
bool ReadCount(const json& object, const char* name, int& out) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return false;
    const auto value = it->get<int64_t>();
    // The upper limit keeps the cast to int in range. An unsigned value too big for int64_t turns
    // negative in the read above and fails here too.
    if (value < 0 || value > 100000000) return false;
    out = static_cast<int>(value);
    return true;
}

bool ReadFigures(const json& document, const char* name, RunFigures& figures) {
    const auto it = document.find(name);
    if (it == document.end() || !it->is_object()) return false;
    const json& object = *it;
    const auto survival = object.find("survival_seconds");
    if (survival == object.end() || !survival->is_number()) return false;
    // Stored before it is checked, so `figures` may be partly filled when this returns false;
    // Parse then drops the whole report.
    figures.survivalSeconds = survival->get<double>();
    if (!std::isfinite(figures.survivalSeconds) || figures.survivalSeconds < 0 ||
        figures.survivalSeconds > 7 * 24 * 3600)
        return false;
    if (!ReadCount(object, "level", figures.level) || !ReadCount(object, "kills", figures.kills)) return false;
    const auto hash = object.find("state_hash");
    if (hash == object.end() || !hash->is_string()) return false;
    figures.stateHash = hash->get<std::string>();
    return IsStateHash(figures.stateHash);
}

}  // namespace

std::optional<VerificationReport> VerificationReportParser::Parse(const std::string& text) {
    if (text.size() > kMaxBytes) return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // tests.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    VerificationReport report;
    // Copies the text before testing its length, so an overlong string is left in `out` on
    // failure. That is why the optional reason and build are cleared when this returns false.
    const auto string = [&](const char* name, std::string& out) {
        const auto it = document.find(name);
        if (it == document.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return out.size() <= 1024;
    };
    if (!string("result", report.result)) return std::nullopt;
    if (report.result != "verified" && report.result != "mismatch" && report.result != "refused") return std::nullopt;
    if (!string("reason", report.reason)) report.reason.clear();
    if (!string("build", report.build)) report.build.clear();
    // A refused file may have no header to speak of: the result and reason are all there is.
    if (report.result == "refused") return report;

    RunFigures header;
    if (!string("mode", header.mode)) return std::nullopt;
    if (header.mode != "timed" && header.mode != "waves" && header.mode != "daily" && header.mode != "horde")
        return std::nullopt;
    const auto seed = document.find("seed");
    if (seed == document.end() || !seed->is_number_integer()) return std::nullopt;
    // Non-negative integers are held as unsigned. One above the int64_t maximum keeps its bits and
    // becomes negative: 18446744073709551615 is stored as -1.
    header.seed = seed->is_number_unsigned() ? static_cast<int64_t>(seed->get<uint64_t>()) : seed->get<int64_t>();
    const auto daily = document.find("daily");
    if (daily != document.end() && !daily->is_null()) {
        if (!daily->is_string() || !IsDate(daily->get<std::string>())) return std::nullopt;
        header.daily = daily->get<std::string>();
    }
    const auto ranked = document.find("ranked");
    if (ranked != document.end() && !ranked->is_boolean()) return std::nullopt;
    // A missing key means unranked; the first test also keeps the end iterator from being read.
    header.ranked = ranked != document.end() && ranked->get<bool>();

    // Must come before ReadFigures, which sets only survival time, level, kills and state hash and
    // leaves the copied header fields alone.
    report.recorded = header;
    report.replayed = header;
    if (!ReadFigures(document, "recorded", report.recorded) || !ReadFigures(document, "replayed", report.replayed))
        return std::nullopt;
    return report;
}

}  // namespace server
