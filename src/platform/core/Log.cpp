#include "platform/core/Log.h"
#include <algorithm>
#include <cstdio>

namespace platform {
namespace {
std::vector<LogLine>& Store() {
    static std::vector<LogLine> lines;
    return lines;
}
bool g_echo = false;
bool g_quiet = false;
constexpr size_t kMaxLines = 20000;  // a long soak run must not grow without bound
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = Store();
    if (s.size() >= kMaxLines) s.erase(s.begin(), s.begin() + kMaxLines / 2);
    s.push_back({level, text});
    // Warnings and errors are for whoever started the program, too: a terminal shows them.
    if (!g_quiet && (g_echo || level != LogLevel::Debug)) {
        const char* tag = level == LogLevel::Debug ? "debug" : level == LogLevel::Warning ? "warning" : "error";
        std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
    }
}
const std::vector<LogLine>& Log::Lines() { return Store(); }
size_t Log::Count(const std::string& text) {
    auto& s = Store();
    return size_t(std::count_if(s.begin(), s.end(), [&](const LogLine& l) { return l.text == text; }));
}
bool Log::Contains(const std::string& text) { return Count(text) > 0; }
void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool echo) { g_echo = echo; }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace platform
