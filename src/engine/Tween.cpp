/*
 * Runs timed changes of values and groups them into timelines. Custom wraps a begin and an apply
 * function in a state, and Register queues it with the current engine's manager. Update merges
 * that queue, advances the top-level tweens and then sweeps out the inactive ones. A sequence
 * takes its children out of that loop through inSequence and drives them by its own clock. Ending
 * a tween only clears active and the lists shrink later, so callbacks can kill or make tweens
 * during a walk.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class SequenceState;

// One tween: its settings, where it stands in time, and how it writes its value. Time is
// kept in double so that endless loops do not lose precision over a long session.
class TweenState {
 public:
  virtual ~TweenState() = default;

  virtual SequenceState* AsSequence() { return nullptr; }

  float duration = 0.0f;
  float delay = 0.0f;
  // Rounds to play; a negative count is endless.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool relative = false;

  // The key KillTweensOf compares. OnObject, SetTarget and SetId all write it, and the last one
  // wins.
  const void* id = nullptr;
  // The object whose fields the tween writes (set by the factories), and the object named
  // by SetTarget; either one destroyed ends the tween silently.
  Ref<Object> owner;
  // Tells a tween that never had an owner from one whose owner is gone, since the Ref is empty in
  // both cases.
  bool hasOwner = false;
  Ref<Object> target;
  bool hasTarget = false;

  // Called once with the relative flag, just before the first write, so a start value read here is
  // the one after the delay.
  std::function<void(bool)> begin;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  bool active = true;
  bool paused = false;
  bool begun = false;
  // Set by Place. The manager then skips this tween and drops it from its lists, leaving the
  // sequence to hold and drive it.
  bool inSequence = false;

  bool TargetGone() const {
    return (hasOwner && (!owner || owner->IsDestroyPending())) ||
           (hasTarget && (!target || target->IsDestroyPending()));
  }

  bool infinite() const { return loops < 0; }
  // Three rounds of 0.5 s give 1.5. An endless tween counts as one round here, so callers check
  // infinite() first.
  double TotalDuration() const { return static_cast<double>(duration) * std::max(loops, 1); }

  void BeginOnce() {
    if (begun) return;
    // Set before begin runs, so begin cannot be entered twice. From here on the tween can no
    // longer join a sequence.
    begun = true;
    if (begin) begin(relative);
  }

  // One frame of a top-level tween.
  void Advance(float deltaTime) {
    if (!active || paused) return;
    if (TargetGone()) {
      Stop();
      return;
    }
    double step = deltaTime;
    if (delayElapsed_ < delay) {
      delayElapsed_ += step;
      if (delayElapsed_ < delay) return;
      // The part of the frame beyond the delay is played at once: with a delay of 0.5, 0.4 waited
      // and a step of 0.2, the tween starts 0.1 s in.
      step = delayElapsed_ - delay;
    }
    BeginOnce();
    elapsed_ += step;
    bool finished = !infinite() && elapsed_ >= TotalDuration();
    // Endless loops only need the position within a pair of rounds.
    if (infinite() && duration > 0.0f) elapsed_ = std::fmod(elapsed_, 2.0 * duration);
    // Wrapping at two rounds rather than one keeps odd rounds odd for Yoyo: with a duration of 1,
    // 3.25 becomes 1.25, still in a backward round.
    GotoElapsed(elapsed_);
    // The setter or a sequence's child may have killed this tween, and then none of its own
    // callbacks may follow.
    if (!active) return;
    RunUpdateCallback();
    if (!active || !finished) return;
    // Stopped before the callback, so a Kill from inside it finds an inactive tween and does
    // nothing.
    Stop();
    RunComplete();
  }

  // Writes the value at `time` since the start (delay excluded).
  void GotoElapsed(double time) {
    // Without a length there is no position to divide out, so the end value is written directly.
    if (duration <= 0.0f) {
      forward_ = true;
      Render(1.0f);
      return;
    }
    double total = TotalDuration();
    long loop = 0;
    double local = 0.0;
    // The end is pinned to the last round. With a duration of 1 and two rounds, time 2 would
    // otherwise fall at the start of a third. Here it is round 1 at local 1, which for Yoyo
    // renders 0, so the tween ends on its start value.
    if (!infinite() && time >= total) {
      loop = std::max(loops, 1) - 1;
      local = duration;
    } else {
      // With a duration of 1, time 1.25 is round 1 at local 0.25; Yoyo plays that round backward
      // and renders 0.75.
      loop = static_cast<long>(std::floor(time / duration));
      local = time - static_cast<double>(loop) * duration;
    }
    bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
    // lastLoop_ starts at 0, so the first round makes no StartRound call. A long frame that jumps
    // several rounds makes one call, for the round it lands in.
    if (loop != lastLoop_) {
      lastLoop_ = loop;
      forward_ = !backward;
      StartRound();
    }
    float progress = static_cast<float>(local / duration);
    Render(backward ? 1.0f - progress : progress);
  }

  void Finish(bool complete) {
    if (!active) return;
    // Without complete, or with the target gone, the tween ends where it stands and its completion
    // callback does not run.
    if (!complete || TargetGone()) {
      Stop();
      return;
    }
    // A tween still waiting out its delay has not run begin yet, and the end value may depend on
    // it, as a relative jump does.
    BeginOnce();
    forward_ = true;
    if (infinite()) {
      // An endless tween has no last round, so completing it writes the end of a forward one.
      Render(1.0f);
    } else {
      GotoElapsed(TotalDuration());
    }
    if (!active) return;
    Stop();
    RunComplete();
  }

  void RunComplete() {
    if (!onComplete) return;
    // Moved out first: completion runs once, and the callback may replace itself.
    auto callback = std::move(onComplete);
    onComplete = nullptr;
    callback();
  }

  // The callback is moved out while it runs, so it can call OnUpdate without destroying the
  // function being executed. The old one goes back only if no new one was set.
  void RunUpdateCallback() {
    if (!onUpdate) return;
    auto callback = std::move(onUpdate);
    onUpdate = nullptr;
    callback();
    if (!onUpdate) onUpdate = std::move(callback);
  }

  // Only marks the tween; the manager's Sweep removes it later, and onComplete is left to the
  // caller.
  virtual void Stop() { active = false; }

 protected:
  // progress: position within the current round, already turned for a backward round.
  virtual void Render(float progress) {
    // apply is empty for delayed calls and sequence callbacks, which exist only for their
    // completion.
    if (apply) apply(ApplyEase(ease, progress));
  }
  // Called when the round number changes, with forward_ already set for the new round.
  virtual void StartRound() {}

  // False during a backward Yoyo round; a sequence reads it to run its children's completions only
  // while going forward.
  bool forward_ = true;

 private:
  double elapsed_ = 0.0;
  double delayElapsed_ = 0.0;
  long lastLoop_ = 0;
};

// Drives its children by its own clock. A child is written only once the sequence has
// reached its start, and children are written in start order, so a later tween of the
// same field wins over an earlier, finished one.
class SequenceState : public TweenState {
 public:
  // The ease bends the whole timeline, so the default OutQuad would shift every child's timing.
  SequenceState() { ease = Ease::Linear; }

  SequenceState* AsSequence() override { return this; }

  // start must already include the child's delay, because a sequence calls GotoElapsed on its
  // children and not Advance, where the delay is waited out.
  void Place(double start, const std::shared_ptr<TweenState>& child) {
    child->inSequence = true;
    double end = start + ChildLength(*child);
    entries_.push_back({start, child, false});
    // A stable sort keeps children with equal starts in the order they were added, so the one
    // added last writes last.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.start < b.start; });
    // The start of the child placed most recently, not the latest on the timeline; Join lines up
    // with it.
    lastStart_ = start;
    // A 0.5 s child beside a 1 s one leaves the length at 1, while a 2 s child stretches it to 2.
    duration = std::max(duration, static_cast<float>(end));
  }

  double lastStart() const { return lastStart_; }

  void Stop() override {
    TweenState::Stop();
    // The manager does not hold the children, so the sequence has to end them; their completion
    // callbacks do not run.
    for (auto& entry : entries_) entry.child->Stop();
  }

 protected:
  void Render(float progress) override {
    double time = static_cast<double>(ApplyEase(ease, progress)) * duration;
    for (auto& entry : entries_) {
      TweenState& child = *entry.child;
      if (!child.active || time < entry.start) continue;
      // A child whose object is gone drops out alone, and the rest of the timeline goes on.
      if (child.TargetGone()) {
        child.Stop();
        continue;
      }
      child.BeginOnce();
      double length = ChildLength(child);
      // Once past its end a child stays at its last position: started at 1 with length 0.3, it
      // gets 0.3 at time 1.5 and later.
      double local = std::min(time - entry.start, length);
      child.GotoElapsed(local);
      child.RunUpdateCallback();
      // A child's callback may have killed the sequence, which stops every child, so nothing more
      // may be written.
      if (!active) return;
      // done limits the completion to one per forward round. The child stays active afterwards, so
      // that another round of the sequence can write it again.
      if (forward_ && !entry.done && local >= length) {
        entry.done = true;
        child.RunComplete();
        if (!active) return;
      }
    }
  }

  void StartRound() override {
    if (!forward_) return;
    for (auto& entry : entries_) entry.done = false;
  }

 private:
  struct Entry {
    double start;
    std::shared_ptr<TweenState> child;
    bool done;
  };

  // An endless child plays one round inside a sequence.
  static double ChildLength(const TweenState& child) {
    return child.infinite() ? child.duration : child.TotalDuration();
  }

  std::vector<Entry> entries_;
  double lastStart_ = 0.0;
};

// --- Tween handle ---

Tween& Tween::SetEase(Ease ease) {
  // A handle without a state, as returned when a tween is refused, ignores the setters, so call
  // chains need no check.
  if (state_) state_->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (state_) {
    // Any negative count is stored as -1, and 0 becomes one round.
    state_->loops = loops < 0 ? -1 : std::max(loops, 1);
    state_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Sequences read the delay when the child is placed, so set it before adding the tween; later
  // changes do not move it.
  if (state_) state_->delay = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (state_) state_->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // Handed to begin on the first write; changing it after that has no effect.
  if (state_) state_->relative = relative;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  if (state_) {
    // This replaces the key a factory stored, and null clears it, but the factory's owner link
    // stays and still ends the tween.
    state_->id = static_cast<const void*>(static_cast<const Object*>(target));
    state_->target = target;
    state_->hasTarget = target != nullptr;
  }
  return *this;
}

Tween& Tween::SetId(const void* id) {
  if (state_) state_->id = id;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (state_) state_->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (state_) state_->onUpdate = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (state_) state_->Finish(complete);
}

void Tween::Pause() {
  // Only Advance looks at this, and a sequence does not call it on its children, so pause the
  // sequence to hold them.
  if (state_) state_->paused = true;
}

void Tween::Play() {
  if (state_) state_->paused = false;
}

bool Tween::IsActive() const { return state_ && state_->active; }
bool Tween::IsPlaying() const { return IsActive() && !state_->paused; }
// The length of one round, without loops or delay.
float Tween::Duration() const { return state_ ? state_->duration : 0.0f; }

// --- Sequence ---

namespace {

// Children join a sequence before it starts and only once.
SequenceState* Building(const std::shared_ptr<TweenState>& state) {
  SequenceState* sequence = state ? state->AsSequence() : nullptr;
  // This check also keeps entries_ from growing while Render walks it, since begun is set before
  // the first Render.
  if (sequence && sequence->begun) {
    Log::Error("A tween was added to a sequence that has already started; it is ignored");
    return nullptr;
  }
  return sequence;
}

bool Adoptable(const Tween& tween) {
  const auto& child = tween.state();
  // An empty or ended tween is passed over without a log entry.
  if (!child || !child->active) return false;
  if (child->inSequence || child->begun) {
    Log::Error("A tween that already runs cannot be put into a sequence; it is ignored");
    return false;
  }
  return true;
}

// A child of zero length with nothing to write. When the timeline reaches it, its local time 0
// already equals its length, so the completion runs at once. It is not registered with the
// manager, as the sequence alone drives it.
std::shared_ptr<TweenState> CallbackState(std::function<void()> callback) {
  auto state = std::make_shared<TweenState>();
  state->onComplete = std::move(callback);
  return state;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  if (SequenceState* sequence = Building(state_); sequence && Adoptable(tween)) {
    // On a 2 s sequence, a 1 s tween with a delay of 0.5 starts at 2.5 and ends at 3.5; a Join
    // after it, with no delay, also starts at 2.5.
    sequence->Place(sequence->duration + tween.state()->delay, tween.state());
  }
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (SequenceState* sequence = Building(state_); sequence && Adoptable(tween)) {
    double start = sequence->lastStart();
    sequence->Place(start + tween.state()->delay, tween.state());
  }
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (SequenceState* sequence = Building(state_); sequence && Adoptable(tween)) {
    sequence->Place(std::max(atSeconds, 0.0f) + tween.state()->delay, tween.state());
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Only the length grows, so the next Append starts after the gap while Join still lines up with
  // the last child placed.
  if (SequenceState* sequence = Building(state_)) sequence->duration += std::max(seconds, 0.0f);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (SequenceState* sequence = Building(state_)) {
    double start = sequence->duration;
    sequence->Place(start, CallbackState(std::move(callback)));
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (SequenceState* sequence = Building(state_)) {
    sequence->Place(std::max(atSeconds, 0.0f), CallbackState(std::move(callback)));
  }
  return *this;
}

// --- Manager ---

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// New tweens wait in pending_. One made between updates is merged by the next Update, and one made
// in a callback waits for the Update after the current one.
void TweenManager::Add(const std::shared_ptr<TweenState>& state) { pending_.push_back(state); }

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // A callback that calls Update would otherwise merge into and sweep the list being walked.
  if (updating_) return;
  MergePending();
  updating_ = true;
  // Callbacks may kill tweens (they are only marked) or make new ones (they wait in
  // pending_), so the list is stable while it is walked.
  for (std::size_t index = 0; index < tweens_.size(); ++index) {
    TweenState& state = *tweens_[index];
    // A callback earlier in this walk may have put the tween into a sequence.
    if (state.inSequence) continue;
    // Unscaled tweens keep running when the time scale is 0. Children follow the clock of their
    // sequence, whatever their own setting.
    state.Advance(state.unscaled ? unscaledDeltaTime : deltaTime);
  }
  updating_ = false;
  Sweep();
}

void TweenManager::MergePending() {
  for (auto& state : pending_) {
    // Tweens killed or put into a sequence before their first update never enter the main list.
    if (state->active && !state->inSequence) tweens_.push_back(std::move(state));
  }
  pending_.clear();
}

void TweenManager::Sweep() {
  // Dropping a sequence's child here does not free it, as the sequence shares ownership.
  auto gone = [](const std::shared_ptr<TweenState>& state) { return !state->active || state->inSequence; };
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), gone), tweens_.end());
}

void TweenManager::KillAll(bool complete) {
  KillMatching(nullptr, complete, tweens_);
  KillMatching(nullptr, complete, pending_);
}

int TweenManager::KillTweensOf(const void* id, bool complete) {
  // A null id must stop here, because KillMatching takes null to mean every tween.
  if (!id) return 0;
  return KillMatching(id, complete, tweens_) + KillMatching(id, complete, pending_);
}

// Objects are keyed by their Object base, so a component reached through another base
// class still matches the key SetTarget stored.
int TweenManager::KillTweensOf(const Object* target, bool complete) {
  return KillTweensOf(static_cast<const void*>(target), complete);
}

int TweenManager::KillTweensOf(const GameObject* target, bool complete) {
  return KillTweensOf(static_cast<const Object*>(target), complete);
}

int TweenManager::KillTweensOf(const Transform* target, bool complete) {
  // A Transform is looked up by its GameObject, the key OnObject stores.
  return target ? KillTweensOf(&target->gameObject(), complete) : 0;
}

// id = nullptr matches every tween. The lists are never resized here: a completion
// callback may call back into the manager, and new tweens only append to pending_, which
// is walked by index up to its length at the start.
int TweenManager::KillMatching(const void* id, bool complete, std::vector<std::shared_ptr<TweenState>>& list) {
  int killed = 0;
  std::size_t count = list.size();
  for (std::size_t index = 0; index < count; ++index) {
    // Copied, not referenced: a completion callback can append to pending_ and move its storage,
    // and the state must outlive its own Finish.
    std::shared_ptr<TweenState> state = list[index];
    // A sequence's child is not ended on its own, even when its id matches; it ends with its
    // sequence.
    if (!state->active || state->inSequence) continue;
    if (id && state->id != id) continue;
    state->Finish(complete);
    ++killed;
  }
  return killed;
}

std::size_t TweenManager::activeCount() const {
  // Both lists count, so a new tween shows before its first update, and paused ones are included.
  auto live = [](const std::shared_ptr<TweenState>& state) { return state->active && !state->inSequence; };
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                                  std::count_if(pending_.begin(), pending_.end(), live));
}

// --- Targets ---

TweenTarget::TweenTarget(Transform& target) : object(&target.gameObject()) {}
// A null pointer is kept as a null object, which Present reports when a factory is called.
TweenTarget::TweenTarget(Transform* target) : object(target ? &target->gameObject() : nullptr) {}
TweenTarget::TweenTarget(Component* target) : object(target ? target->gameObject() : nullptr) {}

// --- Factories ---

namespace tween {
namespace {

Tween Register(const std::shared_ptr<TweenState>& state) {
  if (!Engine::HasCurrent()) {
    Log::Error("A tween was made with no engine running; it is ignored");
    // The empty handle lets the caller's chained setters run without effect.
    return Tween();
  }
  Engine::Current().tweens().Add(state);
  return Tween(state);
}

// A tween that writes fields of `object`: killed by that object and dies with it.
Tween OnObject(GameObject* object, Tween tween) {
  if (!tween.state()) return tween;
  TweenState& state = *tween.state();
  state.id = static_cast<const void*>(static_cast<const Object*>(object));
  state.owner = object;
  // Without this flag TargetGone would ignore the owner, and the tween would go on writing through
  // a dead Transform pointer.
  state.hasOwner = true;
  return tween;
}

// what opens the message, as in "A move tween without an object".
bool Present(const TweenTarget& target, const char* what) {
  if (target.object) return true;
  Log::Errorf("{} tween without an object; it is ignored", what);
  return false;
}

template <typename T>
Tween Field(GameObject* object, std::function<T(Transform&)> read, std::function<void(Transform&, T)> write, T to,
            float duration) {
  Transform* transform = &object->transform();
  // The owner link ends the tween before the object is gone, so the raw pointer is safe.
  return OnObject(object, To<T>([transform, read] { return read(*transform); },
                                [transform, write](T value) { write(*transform, value); }, to, duration));
}

Tween Vec3Field(const TweenTarget& target, const char* what, Vec3 (Transform::*read)() const,
                void (Transform::*write)(Vec3), Vec3 to, float duration) {
  if (!Present(target, what)) return Tween();
  return Field<Vec3>(
      target.object, [read](Transform& t) { return (t.*read)(); },
      [write](Transform& t, Vec3 value) { (t.*write)(value); }, to, duration);
}

// One axis of a Vec3 field; the other axes keep following whatever else moves them.
Tween AxisField(const TweenTarget& target, const char* what, Vec3 (Transform::*read)() const,
                void (Transform::*write)(Vec3), float Vec3::*axis, float to, float duration) {
  if (!Present(target, what)) return Tween();
  return Field<float>(
      target.object, [read, axis](Transform& t) { return (t.*read)().*axis; },
      [read, write, axis](Transform& t, float value) {
        Vec3 current = (t.*read)();
        current.*axis = value;
        (t.*write)(current);
      },
      to, duration);
}

Tween RectField(const TweenTarget& target, const char* what, Vec2 RectTransform::*field, Vec2 to, float duration) {
  if (!Present(target, what)) return Tween();
  // rect is plain data that the cached world values do not use, so it is written without marking
  // the Transform.
  return Field<Vec2>(
      target.object, [field](Transform& t) { return t.rect.*field; },
      [field](Transform& t, Vec2 value) { t.rect.*field = value; }, to, duration);
}

Tween RectAxis(const TweenTarget& target, const char* what, float Vec2::*axis, float to, float duration) {
  if (!Present(target, what)) return Tween();
  return Field<float>(
      target.object, [axis](Transform& t) { return t.rect.anchoredPosition.*axis; },
      [axis](Transform& t, float value) { t.rect.anchoredPosition.*axis = value; }, to, duration);
}

Tween RotationField(const TweenTarget& target, float (Transform::*read)() const, void (Transform::*write)(float),
                    float to, float duration) {
  if (!Present(target, "A rotation")) return Tween();
  // Angles pass through as plain numbers with no wrap at 360, so a target of 720 is kept as given.
  return Field<float>(
      target.object, [read](Transform& t) { return (t.*read)(); },
      [write](Transform& t, float value) { (t.*write)(value); }, to, duration);
}

// Each hop is a parabola over the straight path: 4·s·(1 − s) peaks at 1 halfway.
Tween JumpField(const TweenTarget& target, Vec3 (Transform::*read)() const, void (Transform::*write)(Vec3),
                Vec3 endPosition, float jumpPower, int numJumps, float duration) {
  if (!Present(target, "A jump")) return Tween();
  struct Path {
    Vec3 from;
    Vec3 to;
  };
  // Shared by both functions below: begin fills in the start and the final target, and apply reads
  // them on each write.
  auto path = std::make_shared<Path>(Path{Vec3{}, endPosition});
  Transform* transform = &target.object->transform();
  int hops = std::max(numJumps, 1);
  auto begin = [transform, read, path](bool relative) {
    path->from = (transform->*read)();
    // Turns the offset into a position; begin runs only once, so it is added only once.
    if (relative) path->to = path->from + path->to;
  };
  auto apply = [transform, write, path, jumpPower, hops](float eased) {
    // With 2 hops, an eased value of 0.25 gives hop 0.5 and phase 0.5, the full jumpPower. At 1
    // the phase is 0, so the jump lands on its target. Clamping keeps an ease that overshoots from
    // starting another arc.
    float hop = Clamp01(eased) * static_cast<float>(hops);
    float phase = hop - std::floor(hop);
    Vec3 position = Lerp(path->from, path->to, eased);
    position.y += jumpPower * 4.0f * phase * (1.0f - phase);
    (transform->*write)(position);
  };
  return OnObject(target.object, Custom(duration, std::move(begin), std::move(apply)));
}

}  // namespace

Tween Custom(float duration, std::function<void(bool)> begin, std::function<void(float)> apply) {
  auto state = std::make_shared<TweenState>();
  // A negative duration becomes 0, which writes the end value on the first update after any delay.
  state->duration = std::max(duration, 0.0f);
  state->begin = std::move(begin);
  state->apply = std::move(apply);
  return Register(state);
}

// Each write goes through SetPosition, which converts to the parent's space at that moment, so the
// target stays fixed in the world even if the parent moves.
Tween Move(TweenTarget target, Vec3 to, float duration) {
  return Vec3Field(target, "A move", &Transform::position, &Transform::SetPosition, to, duration);
}
Tween MoveX(TweenTarget target, float to, float duration) {
  return AxisField(target, "A move", &Transform::position, &Transform::SetPosition, &Vec3::x, to, duration);
}
Tween MoveY(TweenTarget target, float to, float duration) {
  return AxisField(target, "A move", &Transform::position, &Transform::SetPosition, &Vec3::y, to, duration);
}
Tween LocalMove(TweenTarget target, Vec3 to, float duration) {
  return Vec3Field(target, "A move", &Transform::localPosition, &Transform::SetLocalPosition, to, duration);
}
Tween LocalMoveX(TweenTarget target, float to, float duration) {
  return AxisField(target, "A move", &Transform::localPosition, &Transform::SetLocalPosition, &Vec3::x, to, duration);
}
Tween LocalMoveY(TweenTarget target, float to, float duration) {
  return AxisField(target, "A move", &Transform::localPosition, &Transform::SetLocalPosition, &Vec3::y, to, duration);
}

Tween AnchorPos(TweenTarget target, Vec2 to, float duration) {
  return RectField(target, "An anchored move", &RectTransform::anchoredPosition, to, duration);
}
Tween AnchorPosX(TweenTarget target, float to, float duration) {
  return RectAxis(target, "An anchored move", &Vec2::x, to, duration);
}
Tween AnchorPosY(TweenTarget target, float to, float duration) {
  return RectAxis(target, "An anchored move", &Vec2::y, to, duration);
}
Tween SizeDelta(TweenTarget target, Vec2 to, float duration) {
  return RectField(target, "A size", &RectTransform::sizeDelta, to, duration);
}

Tween Scale(TweenTarget target, Vec3 to, float duration) {
  return Vec3Field(target, "A scale", &Transform::localScale, &Transform::SetLocalScale, to, duration);
}
Tween Scale(TweenTarget target, float to, float duration) { return Scale(target, Vec3{to, to, to}, duration); }

Tween Rotate(TweenTarget target, float degrees, float duration) {
  return RotationField(target, &Transform::rotation, &Transform::SetRotation, degrees, duration);
}
Tween LocalRotate(TweenTarget target, float degrees, float duration) {
  return RotationField(target, &Transform::localRotation, &Transform::SetLocalRotation, degrees, duration);
}

Tween Jump(TweenTarget target, Vec3 endPosition, float jumpPower, int numJumps, float duration) {
  return JumpField(target, &Transform::position, &Transform::SetPosition, endPosition, jumpPower, numJumps, duration);
}
Tween LocalJump(TweenTarget target, Vec3 endPosition, float jumpPower, int numJumps, float duration) {
  return JumpField(target, &Transform::localPosition, &Transform::SetLocalPosition, endPosition, jumpPower, numJumps,
                   duration);
}

Tween DelayedCall(float delay, std::function<void()> callback) {
  // The wait is the tween's duration, not its delay, so it takes up that much room in a sequence.
  // It has no owner or id, so KillTweensOf finds it only after SetTarget or SetId.
  Tween tween = Custom(delay, nullptr, nullptr);
  return tween.SetEase(Ease::Linear).OnComplete(std::move(callback));
}

Sequence NewSequence() {
  auto state = std::make_shared<SequenceState>();
  // The sequence is queued at once and begins with the next Update, after which further children
  // are refused, so build it in one go. With no engine its state is null and the building calls do
  // nothing.
  Tween tween = Register(state);
  return Sequence(tween.state());
}

// No object is linked here. If the functions use one, name it with SetTarget so that the tween
// ends with it.
Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
  return To<Color>(std::move(getter), std::move(setter), to, duration);
}

Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration) {
  auto read = [getter] { return getter().a; };
  auto write = [getter, setter = std::move(setter)](float value) {
    // The colour is read afresh for each write and only its alpha replaced, so other changes to
    // red, green and blue survive the fade.
    Color color = getter();
    color.a = value;
    setter(color);
  };
  return To<float>(std::move(read), std::move(write), alpha, duration);
}

}  // namespace tween
}  // namespace engine
