/*
 * Keeps a token bucket per address under one mutex: a call first adds the tokens earned since the
 * last one, then spends one or is refused.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <iterator>

namespace {
// Past this many addresses, full buckets are forgotten: they hold no information.
constexpr std::size_t kForgetAbove = 10000;
}  // namespace

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (buckets_.size() > kForgetAbove) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      const double seconds = std::chrono::duration<double>(now - it->second.updated).count();
      // A bucket that would be full by now equals a new address's, so erasing it changes no
      // answer.
      it = it->second.tokens + seconds * perSecond_ >= burst_ ? buckets_.erase(it) : std::next(it);
    }
  }
  auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!added) {
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    // The default `now` is read before the lock, so it can precede `updated`; that must not cost
    // tokens.
    bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, seconds) * perSecond_);
    bucket.updated = now;
  }
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}
