#include "platform/core/TextFormat.h"
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <fmt/format.h>

namespace platform {

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    std::string s = fmt::format("{}", value);
    // fmt writes large and small magnitudes as 1e+20; the game's labels use "E".
    for (auto& c : s) if (c == 'e') c = 'E';
    return s;
}

std::string FormatTwoDigits(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    double r = std::round(double(value));  // half away from zero
    // Beyond 64 bits the cast is undefined; no label shows such a number anyway.
    if (std::fabs(r) > 9.0e18) return fmt::format("{:.0f}", r);
    long long n = (long long)r;
    bool neg = n < 0;
    std::string digits = fmt::format("{:02d}", neg ? -n : n);
    return neg ? "-" + digits : digits;
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty() || text.size() > 64) return false;
    // Only what a decimal float is made of, so strtof's own extras (spaces, '+', hex, inf,
    // nan) never get through; the sign, if any, comes first.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        const bool sign = c == '-' || (c == '+' && i > 0);
        if (!digit && !sign && c != '.' && c != 'e' && c != 'E') return false;
    }
    const std::string copy(text);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    // Past a float's range strtof gives infinity, which is refused with the rest.
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
struct Named { const char* name; Color color; };
constexpr Named kNames[] = {
    {"red", {1, 0, 0, 1}},       {"cyan", {0, 1, 1, 1}},      {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 0.627451f, 1}}, {"lightblue", {0.678431f, 0.847059f, 0.901961f, 1}},
    {"purple", {0.501961f, 0, 0.501961f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},   {"white", {1, 1, 1, 1}},     {"silver", {0.752941f, 0.752941f, 0.752941f, 1}},
    {"grey", {0.501961f, 0.501961f, 0.501961f, 1}}, {"gray", {0.501961f, 0.501961f, 0.501961f, 1}},
    {"black", {0, 0, 0, 1}},     {"orange", {1, 0.647059f, 0, 1}}, {"brown", {0.647059f, 0.164706f, 0.164706f, 1}},
    {"maroon", {0.501961f, 0, 0, 1}}, {"green", {0, 0.501961f, 0, 1}}, {"olive", {0.501961f, 0.501961f, 0, 1}},
    {"navy", {0, 0, 0.501961f, 1}}, {"teal", {0, 0.501961f, 0.501961f, 1}}, {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
};
}  // namespace

bool TryParseHtmlColor(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        std::string lower;
        for (char c : text) lower += char(std::tolower((unsigned char)c));
        for (auto& n : kNames)
            if (lower == n.name) { out = n.color; return true; }
        return false;
    }
    std::string_view h = text.substr(1);
    for (char c : h) if (Hex(c) < 0) return false;
    auto pair = [&](size_t i) { return float(Hex(h[i]) * 16 + Hex(h[i + 1])) / 255.0f; };
    auto single = [&](size_t i) { return float(Hex(h[i]) * 17) / 255.0f; };
    switch (h.size()) {
        case 3: out = {single(0), single(1), single(2), 1}; return true;
        case 4: out = {single(0), single(1), single(2), single(3)}; return true;
        case 6: out = {pair(0), pair(2), pair(4), 1}; return true;
        case 8: out = {pair(0), pair(2), pair(4), pair(6)}; return true;
        default: return false;
    }
}

}  // namespace platform
