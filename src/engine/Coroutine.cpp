/*
 * Runs timed sequences as C++ coroutines. Start wraps a Routine in a heap-held CoroutineChain and
 * resumes it; each co_await then records on that chain what it waits for and which frame, root or
 * nested, must go on. Once per pass the scheduler checks the chains and resumes those that are
 * due. Stopping only marks a chain and frees its frames; the entry itself leaves the list in
 * Sweep, after the loop.
 */
#include "engine/Coroutine.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {

// Frame times are sums of float steps; a wait of exactly N frames must not slip by one.
constexpr double kTimeTolerance = 1e-6;

void SetWait(Routine::Handle waiting, WaitKind kind, double wakeTime = 0.0, std::function<bool()> until = {}) {
  CoroutineChain* chain = waiting.promise().chain;
  // Without a chain no scheduler drives this coroutine, so there is nowhere to record the wait.
  if (!chain) return;
  chain->current = waiting;
  chain->wait = kind;
  chain->wakeTime = wakeTime;
  chain->waitFrame = Time::frameCount();
  chain->until = std::move(until);
}

bool IsDue(const CoroutineChain& chain) {
  // A wait begun in frame 10 is due in frame 11 at the earliest, so even a wait of zero seconds
  // gives up one frame.
  if (Time::frameCount() <= chain.waitFrame) return false;
  switch (chain.wait) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::GameTime:
      // A wake time of 1.0 is met by a clock at 0.9999995, because the tolerance lifts it to
      // 1.0000005.
      return Time::timeAsDouble() + kTimeTolerance >= chain.wakeTime;
    case WaitKind::RealTime:
      return Time::unscaledTimeAsDouble() + kTimeTolerance >= chain.wakeTime;
    case WaitKind::Until:
      return chain.until && chain.until();
    default:
      // EndOfFrame lands here too; ResumeEndOfFrameWaits handles it without asking IsDue.
      return false;
  }
}

}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  if (promise.continuation) {
    if (promise.chain) {
      // The parent becomes the innermost frame again, so the next resume must go to it and not to
      // the finished child.
      promise.chain->current = promise.continuation;
      promise.chain->wait = WaitKind::None;
    }
    // Returning the handle makes the parent continue at once, within the same Resume call.
    return promise.continuation;
  }
  if (promise.chain) promise.chain->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Errorf("Timed sequence stopped by an error: {}", error.what());
  } catch (...) {
    Log::Error("Timed sequence stopped by an unknown error");
  }
  // The mark is on the whole chain, even when a nested routine threw; Resume halts it when control
  // comes back.
  if (chain) chain->stopped = true;
}

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
  promise_type& child = handle_.promise();
  // The child shares its parent's chain, so a wait inside it suspends the whole sequence.
  child.chain = parent.promise().chain;
  child.continuation = parent;
  if (child.chain) {
    child.chain->current = handle_;
    child.chain->wait = WaitKind::None;
  }
  return handle_;
}

void WaitForSeconds::await_suspend(Routine::Handle waiting) const {
  SetWait(waiting, WaitKind::GameTime, Time::timeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle waiting) const {
  SetWait(waiting, WaitKind::RealTime, Time::unscaledTimeAsDouble() + seconds);
}

void NextFrame::await_suspend(Routine::Handle waiting) const { SetWait(waiting, WaitKind::NextFrame); }

void EndOfFrame::await_suspend(Routine::Handle waiting) const { SetWait(waiting, WaitKind::EndOfFrame); }

void WaitUntil::await_suspend(Routine::Handle waiting) const { SetWait(waiting, WaitKind::Until, 0.0, condition); }

void WaitWhile::await_suspend(Routine::Handle waiting) const {
  const std::function<bool()>& held = condition;
  // The lambda holds its own copy of the condition, so polling it in later frames does not depend
  // on this awaiter.
  SetWait(waiting, WaitKind::Until, 0.0, [held] { return !held(); });
}

CoroutineScheduler::~CoroutineScheduler() { Clear(); }

CoroutineId CoroutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.handle()) return 0;
  auto chain = std::make_unique<CoroutineChain>();
  chain->id = nextId_++;
  chain->owner = owner;
  chain->root = std::move(routine);
  chain->root.handle().promise().chain = chain.get();
  chain->current = chain->root.handle();
  // The chain lives on the heap, so this reference stays valid when the routine starts others and
  // chains_ reallocates.
  CoroutineChain& started = *chain;
  chains_.push_back(std::move(chain));
  // The chain must be listed before it first runs, or a StopAll from inside the routine would not
  // find it.
  Resume(started);
  return started.id;
}

void CoroutineScheduler::Resume(CoroutineChain& chain) {
  // Cleared before resuming, since the next co_await writes the new wait during resume().
  chain.wait = WaitKind::None;
  chain.until = nullptr;
  chain.running = true;
  chain.current.resume();
  chain.running = false;
  if (chain.finished || chain.stopped) Halt(chain);
}

// Destroys the sequence's frames unless it is the one running right now; that one is
// destroyed as soon as it yields.
void CoroutineScheduler::Halt(CoroutineChain& chain) {
  chain.stopped = true;
  sweepNeeded_ = true;
  if (chain.running) return;
  // Destroying the root frame also destroys the locals and awaited temporaries it holds, nested
  // routines among them.
  chain.root = Routine();
  chain.until = nullptr;
  chain.current = {};
}

void CoroutineScheduler::Stop(CoroutineId id) {
  for (auto& chain : chains_) {
    if (chain->id == id && !chain->stopped) Halt(*chain);
  }
}

void CoroutineScheduler::StopAll(const Component* owner) {
  for (auto& chain : chains_) {
    if (chain->owner == owner && !chain->stopped) Halt(*chain);
  }
}

bool CoroutineScheduler::IsRunning(CoroutineId id) const {
  return std::any_of(chains_.begin(), chains_.end(),
                     [id](const auto& chain) { return chain->id == id && !chain->stopped; });
}

void CoroutineScheduler::ResumeFrameWaits() {
  // The count is fixed up front: sequences started during the pass are appended and have already
  // run to their first wait. Indexing survives the vector growing.
  std::size_t count = chains_.size();
  for (std::size_t index = 0; index < count; ++index) {
    CoroutineChain& chain = *chains_[index];
    if (!chain.stopped && chain.wait != WaitKind::EndOfFrame && IsDue(chain)) Resume(chain);
  }
  Sweep();
}

void CoroutineScheduler::ResumeEndOfFrameWaits() {
  std::size_t count = chains_.size();
  for (std::size_t index = 0; index < count; ++index) {
    CoroutineChain& chain = *chains_[index];
    if (!chain.stopped && chain.wait == WaitKind::EndOfFrame) Resume(chain);
  }
  Sweep();
}

std::size_t CoroutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(chains_.begin(), chains_.end(), [](const auto& chain) { return !chain->stopped; }));
}

void CoroutineScheduler::Clear() {
  // Frames are destroyed one by one; a destructor that stops another sequence finds it
  // already marked.
  for (auto& chain : chains_) {
    chain->stopped = true;
  }
  for (auto& chain : chains_) {
    chain->root = Routine();
    chain->until = nullptr;
  }
  chains_.clear();
  sweepNeeded_ = false;
}

void CoroutineScheduler::Sweep() {
  if (!sweepNeeded_) return;
  sweepNeeded_ = false;
  // A chain still running is kept, as Resume is using it; Halt runs again once it yields and sets
  // sweepNeeded_ anew.
  std::erase_if(chains_, [](const auto& chain) { return chain->stopped && !chain->running; });
}

}  // namespace engine
