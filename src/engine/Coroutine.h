#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
struct CoroutineChain;

using CoroutineId = std::uint64_t;

// A timed sequence: a C++ coroutine that a component starts and the engine resumes frame by
// frame. It runs synchronously up to its first wait when started. Awaiting another Routine
// runs that one as a nested step and continues when it ends.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    CoroutineChain* chain = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool await_ready() const { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume() const {}

  Handle handle() const { return handle_; }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Waits, used as `co_await WaitForSeconds(1.0f);`.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const {}
};

// Ignores the time scale: runs on while the game is paused.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const {}
};

struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const {}
};

// Resumes after this frame has been drawn.
struct EndOfFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const {}
};

// g++ 12 destroys a temporary with a non-trivial destructor twice when it is created inside
// a co_await expression. The condition of a WaitUntil is such a temporary, so it may only
// capture pointers, references and plain values; keep richer state in the component.
template <typename Condition>
concept SafeAwaitCondition = std::is_trivially_destructible_v<std::decay_t<Condition>> && std::is_invocable_r_v < bool,
        std::decay_t<Condition>
& > ;

struct WaitUntil {
  template <typename Condition>
  explicit WaitUntil(Condition condition) : condition(std::move(condition)) {
    static_assert(SafeAwaitCondition<Condition>,
                  "capture only pointers, references and plain values in a WaitUntil condition");
  }
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const {}
};

struct WaitWhile {
  template <typename Condition>
  explicit WaitWhile(Condition condition) : condition(std::move(condition)) {
    static_assert(SafeAwaitCondition<Condition>,
                  "capture only pointers, references and plain values in a WaitWhile condition");
  }
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const {}
};

enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until };

struct CoroutineChain {
  CoroutineId id = 0;
  Component* owner = nullptr;
  Routine root;
  std::coroutine_handle<> current;
  WaitKind wait = WaitKind::None;
  double wakeTime = 0.0;
  long waitFrame = 0;
  std::function<bool()> until;
  bool running = false;
  bool finished = false;
  bool stopped = false;
};

// Owns every running timed sequence and resumes them at their points in the frame.
class CoroutineScheduler {
 public:
  CoroutineScheduler() = default;
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;
  ~CoroutineScheduler();

  CoroutineId Start(Component* owner, Routine routine);
  void Stop(CoroutineId id);
  void StopAll(const Component* owner);
  bool IsRunning(CoroutineId id) const;

  void ResumeFrameWaits();
  void ResumeEndOfFrameWaits();
  std::size_t runningCount() const;
  void Clear();

 private:
  void Resume(CoroutineChain& chain);
  void Halt(CoroutineChain& chain);
  void Sweep();

  std::vector<std::unique_ptr<CoroutineChain>> chains_;
  CoroutineId nextId_ = 1;
  bool sweepNeeded_ = false;
};

}  // namespace engine
