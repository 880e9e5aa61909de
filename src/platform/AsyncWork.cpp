/*
 * Keeps a mutex-guarded count of running requests and wakes waiters whenever one ends.
 */
#include "platform/AsyncWork.h"

#include <condition_variable>
#include <mutex>

namespace platform {
namespace {

std::mutex mutex;
std::condition_variable idle;
int running = 0;

}  // namespace

void AsyncWork::Begin() {
  std::lock_guard lock(mutex);
  ++running;
}

void AsyncWork::End() {
  {
    std::lock_guard lock(mutex);
    // An unmatched End must not take the count below 0, or WaitIdle would miss its zero.
    if (running > 0) --running;
  }
  idle.notify_all();
}

int AsyncWork::inFlight() {
  std::lock_guard lock(mutex);
  return running;
}

bool AsyncWork::WaitIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex);
  return idle.wait_for(lock, limit, [] { return running == 0; });
}

}  // namespace platform
