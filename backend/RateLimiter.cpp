/*
 * Spends tokens per key without any background work: Take, holding the mutex, makes room when the
 * map is full, credits what the key's bucket has earned since its last refill, then subtracts the
 * cost or answers with a wait.
 */
#include "backend/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace backend {
namespace {

constexpr std::size_t kMaxKeys = 100000;

}  // namespace

RateLimiter::RateLimiter(RateLimit limit) : limit(limit) {}

void RateLimiter::Refill(Bucket& bucket, Clock::time_point now) const {
  const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
  // A `now` at or before the last refill changes nothing, so no stretch of time is credited twice.
  // At 30 per minute, 4 seconds add 2 tokens.
  if (seconds > 0.0) {
    bucket.tokens = std::min(limit.burst, bucket.tokens + seconds * limit.perMinute / 60.0);
    bucket.updated = now;
  }
}

std::optional<int> RateLimiter::Take(const std::string& key, double cost, Clock::time_point now) {
  std::lock_guard lock(mutex);
  if (buckets.size() >= kMaxKeys && buckets.find(key) == buckets.end()) {
    Prune(now);
  }
  auto [found, added] = buckets.try_emplace(key, Bucket{limit.burst, now});
  Bucket& bucket = found->second;
  Refill(bucket, now);
  if (bucket.tokens >= cost) {
    bucket.tokens -= cost;
    return std::nullopt;
  }
  // Cost 1 with 0.5 tokens left at 30 per minute gives 1 second.
  const double wait = (cost - bucket.tokens) * 60.0 / limit.perMinute;
  return std::max(1, static_cast<int>(std::ceil(wait)));
}

void RateLimiter::Prune(Clock::time_point now) {
  for (auto it = buckets.begin(); it != buckets.end();) {
    // Refills a copy, so a bucket that stays keeps its own time for the age ordering below.
    Bucket refilled = it->second;
    Refill(refilled, now);
    it = refilled.tokens >= limit.burst ? buckets.erase(it) : std::next(it);
  }
  if (buckets.size() < kMaxKeys) {
    return;
  }
  std::vector<std::pair<Clock::time_point, std::string>> byAge;
  byAge.reserve(buckets.size());
  for (const auto& [key, bucket] : buckets) {
    byAge.emplace_back(bucket.updated, key);
  }
  const auto half = byAge.begin() + static_cast<std::ptrdiff_t>(byAge.size() / 2);
  // Only the split into older and newer matters, not a full sort: of 100000 buckets the 50000
  // oldest go.
  std::nth_element(byAge.begin(), half, byAge.end());
  for (auto it = byAge.begin(); it != half; ++it) {
    buckets.erase(it->second);
  }
}

}  // namespace backend
