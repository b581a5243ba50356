#pragma once
// Token buckets by key (an address, a player): `burst` requests at once, then `perMinute`.
// Kept in the process: with several front processes each allows its share, so a limit is per
// process (docs/leaderboard-server.md says how to size it).
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perMinute, double burst);

    // Takes one request for `key`; when the bucket is empty, the whole seconds until it is not.
    std::optional<int> Take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    void ForgetFullBuckets(Clock::time_point now);

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::map<std::string, Bucket> buckets_;
};

}  // namespace server
