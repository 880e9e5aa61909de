/*
 * Logs the failed condition before aborting, since std::abort never returns to the caller.
 */
#include "engine/Assert.h"

#include <cstdlib>

#include "engine/Log.h"

namespace engine {

void AssertionFailed(const char* condition, const char* file, int line) {
  Log::Errorf("assertion failed: {} at {}:{}", condition, file, line);
  std::abort();
}

}  // namespace engine
