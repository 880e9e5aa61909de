#pragma once

#include "backend/ServerLimits.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace backend {

// Token buckets by key (a client address, a user id). Safe from any thread. The number of
// keys is bounded: full buckets are forgotten first, then the longest untouched.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(RateLimit limit);

  // Takes `cost` tokens from `key`'s bucket. When there are not enough it takes none and
  // returns the whole seconds to wait (at least 1) before that cost would pass.
  std::optional<int> Take(const std::string& key, double cost, Clock::time_point now = Clock::now());

  double Burst() const { return limit.burst; }

 private:
  struct Bucket {
    double tokens = 0.0;
    Clock::time_point updated;
  };

  void Refill(Bucket& bucket, Clock::time_point now) const;
  void Prune(Clock::time_point now);

  const RateLimit limit;
  std::mutex mutex;
  std::unordered_map<std::string, Bucket> buckets;
};

}  // namespace backend
