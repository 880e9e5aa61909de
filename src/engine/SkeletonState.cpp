/*
 * Keeps a queue of timed animations for each track, its front entry being the one that plays, and
 * tells listeners when an animation ends or comes round. Callers fill the queues by name, the
 * description supplying the durations. Update then moves time on, hands over to queued entries and
 * gathers the names of completed animations. Listeners run last, once all tracks have moved,
 * because they may change those same tracks. The pose can be read from TopEntry and the setup pose
 * flag.
 */
#include "engine/SkeletonState.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {

// Tracks beyond this are refused: callers use a handful, and a bad index must not grow memory.
constexpr int kMaxTracks = 16;
// A looping animation of (almost) no length completes once per update, not endlessly.
constexpr float kShortestLoop = 1e-4f;

}  // namespace

SkeletonState::SkeletonState() : alive_(std::make_shared<bool>(true)) {}

SkeletonState::SkeletonState(FigureDescription description) : SkeletonState() {
  SetDescription(std::move(description));
}

// Entries carry names and durations of the old figure, so they go with it; listeners and timeScale
// stay.
void SkeletonState::SetDescription(FigureDescription description) {
  description_ = std::move(description);
  tracks_.clear();
  setupPose_ = true;
  skin_ = description_.defaultSkin;
}

bool SkeletonState::ValidTrack(int track) const { return track >= 0 && track < kMaxTracks; }

// Needs an index that ValidTrack has accepted, since a negative one would turn into a huge offset.
// Lower tracks are created empty: asking for 3 first makes four.
std::deque<TrackEntry>& SkeletonState::TrackAt(int track) {
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<std::size_t>(track) + 1);
  return tracks_[static_cast<std::size_t>(track)];
}

TrackEntry SkeletonState::MakeEntry(const FigureAnimation& animation, bool loop) const {
  TrackEntry entry;
  entry.animation = animation.name;
  entry.duration = animation.duration;
  entry.loop = loop;
  return entry;
}

const TrackEntry* SkeletonState::SetAnimation(int track, std::string_view name, bool loop) {
  const FigureAnimation* animation = description_.FindAnimation(name);
  if (!animation || !ValidTrack(track)) {
    Log::Debugf("figure {} has no animation {} (track {})", description_.figure, name, track);
    return nullptr;
  }
  std::deque<TrackEntry>& entries = TrackAt(track);
  entries.clear();
  entries.push_back(MakeEntry(*animation, loop));
  return &entries.front();
}

const TrackEntry* SkeletonState::SetAnimation(int track, std::string_view name) {
  const FigureAnimation* animation = description_.FindAnimation(name);
  return SetAnimation(track, name, animation && animation->loop);
}

const TrackEntry* SkeletonState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const FigureAnimation* animation = description_.FindAnimation(name);
  if (!animation || !ValidTrack(track)) {
    Log::Debugf("figure {} has no animation {} (track {})", description_.figure, name, track);
    return nullptr;
  }
  std::deque<TrackEntry>& entries = TrackAt(track);
  TrackEntry entry = MakeEntry(*animation, loop);
  entry.delay = std::isfinite(delay) ? delay : 0.0f;
  // With a delay of 0.5 on an empty track the time starts at -0.5, and TopEntry passes the entry
  // over until it reaches 0.
  if (entries.empty()) {
    // Nothing to wait for: the entry counts its delay down as negative time.
    entry.time = -std::max(entry.delay, 0.0f);
    entry.delay = 0.0f;
  }
  entries.push_back(std::move(entry));
  return &entries.back();
}

void SkeletonState::ClearTracks() { tracks_.clear(); }

void SkeletonState::ClearTrack(int track) {
  if (track >= 0 && track < static_cast<int>(tracks_.size())) tracks_[static_cast<std::size_t>(track)].clear();
}

void SkeletonState::SetToSetupPose() { setupPose_ = true; }

const TrackEntry* SkeletonState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  const std::deque<TrackEntry>& entries = tracks_[static_cast<std::size_t>(track)];
  return entries.empty() ? nullptr : &entries.front();
}

std::string SkeletonState::currentAnimation(int track) const {
  const TrackEntry* entry = GetCurrent(track);
  return entry ? entry->animation : std::string();
}

// A one-shot that has ended still counts, so it goes on deciding the pose until it is replaced,
// cleared or outranked.
const TrackEntry* SkeletonState::TopEntry() const {
  for (int track = static_cast<int>(tracks_.size()) - 1; track >= 0; --track) {
    const TrackEntry* entry = GetCurrent(track);
    if (entry && entry->time >= 0.0f) return entry;
  }
  return nullptr;
}

bool SkeletonState::SetSkin(std::string_view name) {
  if (!HasSkin(name)) {
    Log::Debugf("figure {} has no skin {}", description_.figure, name);
    return false;
  }
  skin_ = std::string(name);
  return true;
}

int SkeletonState::AddCompleteListener(CompleteListener listener) {
  int id = nextListenerId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void SkeletonState::RemoveCompleteListener(int id) {
  std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
}

void SkeletonState::AdvanceTrack(std::deque<TrackEntry>& track, float seconds, std::vector<std::string>& completions) {
  if (track.empty()) return;
  TrackEntry& entry = track.front();
  entry.time += seconds;
  if (entry.time >= 0.0f) {
    if (entry.loop) {
      if (entry.duration <= kShortestLoop) {
        if (seconds > 0.0f) completions.push_back(entry.animation);
      } else {
        // Reports the full passes not yet counted: at duration 2, moving from 3.5 to 6.5 raises
        // completedLoops from 1 to 3 and adds two names.
        int loops = static_cast<int>(std::floor(entry.time / entry.duration));
        for (; entry.completedLoops < loops; ++entry.completedLoops) completions.push_back(entry.animation);
      }
    } else if (!entry.completed && entry.time >= entry.duration) {
      entry.completed = true;
      completions.push_back(entry.animation);
    }
  }
  if (track.size() < 2) return;
  const TrackEntry& next = track[1];
  // A delay above 0 counts from the front entry's start, any other from its end: duration 2 and
  // delay -0.5 give 1.5, so at time 1.6 the next entry begins at 0.1. An entry replaced before its
  // end reports no completion.
  float startAt = next.delay > 0.0f ? next.delay : std::max(0.0f, entry.duration + next.delay);
  if (entry.time < startAt) return;
  float carried = entry.time - startAt;
  track.pop_front();
  track.front().time = carried;
}

void SkeletonState::Fire(const std::vector<std::string>& completions) {
  std::weak_ptr<bool> alive = alive_;
  for (const std::string& name : completions) {
    // Listeners may add, remove or replace listeners, change the tracks, or end this state.
    std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) {
      if (alive.expired()) return;
      // Looked up afresh by id, so a listener removed by an earlier callback is not called; one
      // added meanwhile waits for the next name's copy.
      bool stillListening = std::any_of(listeners_.begin(), listeners_.end(),
                                        [&](const Listener& current) { return current.id == listener.id; });
      if (stillListening) listener.callback(name);
    }
  }
}

void SkeletonState::Update(float seconds) {
  float scaled = seconds * timeScale;
  // Negative, infinite or NaN time counts as none: the tracks stand still, yet the setup pose
  // still ends.
  if (!std::isfinite(scaled) || scaled < 0.0f) scaled = 0.0f;
  std::vector<std::string> completions;
  // Names are collected here and fired after the loop, since a listener calling SetAnimation could
  // resize tracks_ while it is being walked.
  for (std::deque<TrackEntry>& track : tracks_) AdvanceTrack(track, scaled, completions);
  // Cleared before Fire, so a listener that asks for the setup pose keeps it until the next
  // update.
  setupPose_ = false;
  if (!completions.empty()) Fire(completions);
}

}  // namespace engine
