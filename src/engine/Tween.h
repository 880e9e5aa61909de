#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Transform;
class TweenState;

enum class LoopType { Restart, Yoyo };

// A handle to a running tween. Copies share the tween; an empty handle (default, or from a
// factory given no target) ignores every call. Setters chain and take effect before the
// tween's first update, so set them in the same frame the tween is made.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

  Tween& SetEase(Ease ease);
  // loops = -1 repeats for ever (and never completes). A Yoyo loop plays every second
  // round backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // true: advance on unscaled time, so a time scale of 0 does not stop the tween.
  Tween& SetUpdate(bool unscaledTime);
  // The end value is an offset from the value the tween starts from.
  Tween& SetRelative(bool relative = true);
  // Kill-by-target key; also makes the tween die silently once the object is destroyed.
  Tween& SetTarget(Object* target);
  // Kill-by-target key without a lifetime link.
  Tween& SetId(const void* id);
  // Runs once, after the last loop, unless the tween is killed without completing.
  Tween& OnComplete(std::function<void()> callback);
  // Runs after every update that moved the tween.
  Tween& OnUpdate(std::function<void()> callback);

  // Stops the tween. complete = true first jumps to the end value and runs OnComplete.
  void Kill(bool complete = false);
  void Pause();
  void Play();

  bool IsActive() const;
  bool IsPlaying() const;
  // Length of one loop, in seconds.
  float Duration() const;

  explicit operator bool() const { return IsActive(); }
  const std::shared_ptr<TweenState>& state() const { return state_; }

 protected:
  std::shared_ptr<TweenState> state_;
};

// Tweens played one after another or side by side, as one tween. Build it fully in the frame
// it is made; tweens put into a sequence are driven by it and leave the manager's own list.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<TweenState> state) : Tween(std::move(state)) {}

  // Starts after everything already in the sequence.
  Sequence& Append(const Tween& tween);
  // Starts together with the last appended tween.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

// Runs every tween of the engine once per frame.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Update(float deltaTime, float unscaledDeltaTime);
  void KillAll() { KillAll(false); }
  void KillAll(bool complete);
  // Kills every tween whose target (or id) is the given object; returns how many. A
  // transform names its scene object; a component named by SetTarget(this) is passed as is.
  int KillTweensOf(const void* id, bool complete = false);
  int KillTweensOf(const Object* target, bool complete = false);
  int KillTweensOf(const GameObject* target, bool complete = false);
  int KillTweensOf(const Transform* target, bool complete = false);
  int KillTweensOf(const Transform& target, bool complete = false) { return KillTweensOf(&target, complete); }

  // Live tweens, including those made this frame that have not run yet.
  std::size_t activeCount() const;

  void Add(const std::shared_ptr<TweenState>& state);

 private:
  void MergePending();
  void Sweep();
  int KillMatching(const void* id, bool complete, std::vector<std::shared_ptr<TweenState>>& list);

  std::vector<std::shared_ptr<TweenState>> tweens_;
  // Made since the last update (from game code or from tween callbacks); they join at
  // the start of the next update so the running loop never sees its list change.
  std::vector<std::shared_ptr<TweenState>> pending_;
  bool updating_ = false;
};

// The object a transform tween moves; any of these names the same scene object.
struct TweenTarget {
  TweenTarget(GameObject* target) : object(target) {}
  TweenTarget(Transform& target);
  TweenTarget(Transform* target);
  TweenTarget(Component* target);

  GameObject* object = nullptr;
};

namespace tween {

// Moves of the world position, and of the position relative to the parent.
Tween Move(TweenTarget target, Vec3 to, float duration);
Tween MoveX(TweenTarget target, float to, float duration);
Tween MoveY(TweenTarget target, float to, float duration);
Tween LocalMove(TweenTarget target, Vec3 to, float duration);
Tween LocalMoveX(TweenTarget target, float to, float duration);
Tween LocalMoveY(TweenTarget target, float to, float duration);

// UI rectangle: anchored position and size.
Tween AnchorPos(TweenTarget target, Vec2 to, float duration);
Tween AnchorPosX(TweenTarget target, float to, float duration);
Tween AnchorPosY(TweenTarget target, float to, float duration);
Tween SizeDelta(TweenTarget target, Vec2 to, float duration);

Tween Scale(TweenTarget target, Vec3 to, float duration);
Tween Scale(TweenTarget target, float to, float duration);
// Degrees about the view axis.
Tween Rotate(TweenTarget target, float degrees, float duration);
Tween LocalRotate(TweenTarget target, float degrees, float duration);

// Travels to endPosition in numJumps hops, each rising jumpPower above the straight path.
Tween Jump(TweenTarget target, Vec3 endPosition, float jumpPower, int numJumps, float duration);
Tween LocalJump(TweenTarget target, Vec3 endPosition, float jumpPower, int numJumps, float duration);

// Runs callback after delay seconds (a linear tween of that length).
Tween DelayedCall(float delay, std::function<void()> callback);

Sequence NewSequence();

// The building block of every value tween: begin runs once when the tween starts (after
// its delay) with the relative flag, apply runs each update with the eased progress.
Tween Custom(float duration, std::function<void(bool relative)> begin, std::function<void(float eased)> apply);

template <typename T>
concept Tweenable = requires(T value, float t) {
  { Lerp(value, value, t) } -> std::convertible_to<T>;
};

// Any value read by getter and written by setter, from its value when the tween starts to
// `to`. Components add their own helpers on top, e.g. a fade through their colour:
//   return tween::Fade([this] { return color; }, [this](Color c) { color = c; }, 0.0f, 0.2f).SetTarget(this);
template <Tweenable T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter, T to,
         float duration) {
  struct Range {
    T from{};
    T to{};
  };
  auto range = std::make_shared<Range>(Range{T{}, to});
  auto begin = [getter = std::move(getter), range](bool relative) {
    range->from = getter();
    if constexpr (requires(T a) { a + a; }) {
      if (relative) range->to = range->from + range->to;
    }
  };
  auto apply = [setter = std::move(setter), range](float eased) { setter(Lerp(range->from, range->to, eased)); };
  return Custom(duration, std::move(begin), std::move(apply));
}

// A value from `from` to `to`, handed to onValue each update.
template <Tweenable T>
Tween Value(T from, std::type_identity_t<T> to, float duration, std::type_identity_t<std::function<void(T)>> onValue) {
  auto apply = [from, to, onValue = std::move(onValue)](float eased) { onValue(Lerp(from, to, eased)); };
  return Custom(
      duration, [](bool) {}, std::move(apply));
}

// Colour of whatever getter and setter reach (all four channels).
Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
// Alpha only; the colour channels keep following the current colour.
Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration);

}  // namespace tween
}  // namespace engine
