#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FigureDescription.h"

namespace engine {

// One animation playing (or queued) on a track.
struct TrackEntry {
  std::string animation;
  float duration = 0.0f;
  bool loop = false;
  float time = 0.0f;
  // Queued entries: seconds after the previous entry started (> 0), or before it ends (≤ 0).
  float delay = 0.0f;
  int completedLoops = 0;
  bool completed = false;
};

// The animation state and skin of one figure: tracks of named animations advanced by
// Update, completion events, the setup pose and the skin. Shared by the world and UI figures.
class SkeletonState {
 public:
  using CompleteListener = std::function<void(const std::string& animationName)>;

  SkeletonState();
  explicit SkeletonState(FigureDescription description);
  SkeletonState(const SkeletonState&) = delete;
  SkeletonState& operator=(const SkeletonState&) = delete;

  void SetDescription(FigureDescription description);
  const FigureDescription& description() const { return description_; }

  // Replaces what the track plays; an animation the figure lacks logs a debug line and
  // leaves the track alone (null then).
  const TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Plays with the loop flag of the description.
  const TrackEntry* SetAnimation(int track, std::string_view name);
  // Queues after what the track plays (at once on an empty track, after delay).
  const TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  void ClearTracks();
  void ClearTrack(int track);
  // Forgets the pose the tracks put the figure in until they next apply (next Update).
  void SetToSetupPose();
  bool inSetupPose() const { return setupPose_; }

  const TrackEntry* GetCurrent(int track) const;
  // Name of what the track plays, or empty.
  std::string currentAnimation(int track = 0) const;
  // The highest track that plays something (it decides the pose), or null.
  const TrackEntry* TopEntry() const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  bool SetSkin(std::string_view name);
  bool HasSkin(std::string_view name) const { return description_.HasSkin(name); }
  const std::string& skinName() const { return skin_; }

  float timeScale = 1.0f;

  int AddCompleteListener(CompleteListener listener);
  void RemoveCompleteListener(int id);

  // Advances every track by seconds × timeScale and fires the completions that happened.
  void Update(float seconds);

 private:
  struct Listener {
    int id;
    CompleteListener callback;
  };

  std::deque<TrackEntry>& TrackAt(int track);
  bool ValidTrack(int track) const;
  TrackEntry MakeEntry(const FigureAnimation& animation, bool loop) const;
  void AdvanceTrack(std::deque<TrackEntry>& track, float seconds, std::vector<std::string>& completions);
  void Fire(const std::vector<std::string>& completions);

  FigureDescription description_;
  std::vector<std::deque<TrackEntry>> tracks_;
  std::string skin_;
  bool setupPose_ = true;
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  std::shared_ptr<bool> alive_;
};

}  // namespace engine
