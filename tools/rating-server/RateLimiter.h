#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

// Requests per address: a bucket of `burst` requests that refills at `perSecond`.
// Safe to call from several threads.
class RateLimiter final {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

  // True when the address may make one more request now (and counts it).
  bool Allow(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };

  double perSecond_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};
