#pragma once

#include <string>

namespace engine {

// What game code needs of a skeletal animation: its animation state's tracks and the
// skeleton's setup pose. The animated figures implement it.
class SkeletonAnimationApi {
 public:
  virtual ~SkeletonAnimationApi() = default;

  // Empties every track of the animation state.
  virtual void ClearTracks() = 0;
  // Puts every bone and slot back into the skeleton's setup pose.
  virtual void SetToSetupPose() = 0;
  virtual void SetAnimation(int track, const std::string& name, bool loop) = 0;
};

}  // namespace engine
