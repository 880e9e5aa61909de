/*
 * Draws from one shared generator with a fixed starting seed, so the same calls in the same order
 * repeat the same values.
 */
#include "engine/Random.h"

namespace engine {
namespace {
std::mt19937_64 generator{20261223u};
}

void Random::Seed(std::uint64_t seed) { generator.seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
  return distribution(generator);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> distribution(minInclusive, maxInclusive);
  return distribution(generator);
}

float Random::Value() { return Range(0.0f, 1.0f); }

std::mt19937_64& Random::Generator() { return generator; }

}  // namespace engine
