#pragma once
// The developer log: fixed texts for developers, never shown to a player. Kept in memory
// so tests can read it. Warnings and errors also go to stderr; debug lines when asked.
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Debug(const std::string& text) { Write(LogLevel::Debug, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    static const std::vector<LogLine>& Lines();
    static size_t Count(const std::string& text);
    static bool Contains(const std::string& text);
    static void Clear();
    static void SetEcho(bool echo);
    // Nothing goes to stderr, not even errors: for fuzzers, which feed millions of inputs.
    static void SetQuiet(bool quiet);
};

}  // namespace platform
