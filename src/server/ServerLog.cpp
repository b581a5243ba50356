/*
 * Prints time-stamped lines to stderr, one at a time under a mutex; the quiet flag is atomic, so
 * it is read without that lock.
 */
#include "server/ServerLog.h"
#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace server {

namespace {
std::atomic<bool> quiet{false};
std::mutex writing;

void Write(const char* level, const std::string& line) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // Taken after the stamp is made, so lines from two threads may appear slightly out of time
    // order.
    std::lock_guard lock(writing);
    std::fprintf(stderr, "%s %s %s\n", stamp, level, line.c_str());
}
}  // namespace

void ServerLog::Info(const std::string& line) {
    if (!quiet.load()) Write("info", line);
}
void ServerLog::Error(const std::string& line) { Write("error", line); }
void ServerLog::SetQuiet(bool value) { quiet.store(value); }

}  // namespace server
