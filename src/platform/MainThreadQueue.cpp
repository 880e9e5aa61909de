/*
 * Holds posted callbacks in one mutex-guarded deque, which Drain swaps out whole and then runs
 * with the lock released.
 */
#include "platform/MainThreadQueue.h"

#include <deque>
#include <exception>
#include <mutex>
#include <utility>

#include "engine/Log.h"

namespace platform {
namespace {

std::mutex queueMutex;
std::deque<std::function<void()>> queued;

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(queueMutex);
  queued.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(queueMutex);
    // Swapping first lets a callback call Post itself without deadlocking on the non-recursive
    // mutex.
    batch.swap(queued);
  }
  for (std::function<void()>& work : batch) {
    // Catching inside the loop lets the rest of the batch run after one callback throws.
    try {
      work();
    } catch (const std::exception& failure) {
      engine::Log::Errorf("A service's completion failed: {}", failure.what());
    }
  }
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(queueMutex);
  queued.clear();
}

std::size_t MainThreadQueue::size() {
  std::lock_guard lock(queueMutex);
  return queued.size();
}

}  // namespace platform
