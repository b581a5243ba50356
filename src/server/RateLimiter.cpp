/*
 * Limits requests per key with token buckets that refill lazily: no timer runs, and Take works out
 * the refill from the time since the key's last request.
 */
#include "server/RateLimiter.h"
#include <algorithm>
#include <cmath>

namespace server {

namespace {
constexpr size_t kForgetAbove = 100000;  // keys kept before full buckets are dropped
}

// A burst under 1 would cap buckets below the one token a request costs.
RateLimiter::RateLimiter(double perMinute, double burst) : perSecond_(perMinute / 60.0), burst_(std::max(1.0, burst)) {}

std::optional<int> RateLimiter::Take(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kForgetAbove) ForgetFullBuckets(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
        bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, elapsed) * perSecond_);
        bucket.updated = now;
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return std::nullopt;
    }
    // Without a refill there is no finite wait to compute, and the division below would be by
    // zero.
    if (perSecond_ <= 0) return 3600;
    // At 30 per minute an empty bucket gains 0.5 a second, so the answer is 2.
    return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond_)));
}

// Runs under Take's lock. Dropping a full bucket loses nothing, as a new key starts full.
void RateLimiter::ForgetFullBuckets(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.updated).count();
        if (it->second.tokens + elapsed * perSecond_ >= burst_) it = buckets_.erase(it);
        else ++it;
    }
}

}  // namespace server
