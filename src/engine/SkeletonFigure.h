#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/SkeletonAnimationApi.h"
#include "engine/SkeletonState.h"

namespace engine {

class DrawContext;
struct Affine;
struct FigurePose;

// What the world and UI figures share: the figure's animation state and skin, the calls
// game code makes on them, and drawing the figure in its box.
class SkeletonFigure : public SkeletonAnimationApi {
 public:
  // The figure's description name (assets/figures/<figure>.json), and what it starts with.
  std::string figure;
  std::string initialSkin;
  std::string initialAnimation;
  bool initialLoop = true;
  bool flipX = false;
  // Advance with real time rather than game time.
  bool unscaledTime = false;

  // Loads the description now (at Awake otherwise); false when it has no animations.
  bool LoadFigure(const std::string& name);
  bool loaded() const { return loaded_; }
  SkeletonState& state();
  const SkeletonState& state() const;

  void ClearTracks() override;
  void SetToSetupPose() override;
  void SetAnimation(int track, const std::string& name, bool loop) override;
  const TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
  void ClearTrack(int track);
  const TrackEntry* GetCurrent(int track) const;
  std::string currentAnimation(int track = 0) const;

  // False (and a debug line) when the figure has no such skin; the skin stays as it was.
  bool SetSkin(const std::string& name);
  bool HasSkin(const std::string& name) const;
  const std::string& skinName() const;

  float timeScale() const;
  void SetTimeScale(float scale);

  int AddCompleteListener(SkeletonState::CompleteListener listener);
  void RemoveCompleteListener(int id);

 protected:
  void EnsureLoaded();
  void Advance();
  // boxToScreen maps the figure's box (x from its middle, y up from its bottom, height 1).
  void PaintFigure(DrawContext& context, const Affine& boxToScreen, Color tint);
  float aspect() const;

 private:
  // Draws the figure from a picture of its pose made once (false when it cannot be kept
  // as one: a flash or glow on it, or a drawing that changes with time).
  bool PaintFromPicture(DrawContext& context, const Affine& boxToScreen, const Affine& figureToScreen,
                        const FigurePose& pose, Color tint);

 private:
  SkeletonState state_;
  bool loaded_ = false;
  float elapsed_ = 0.0f;
};

}  // namespace engine
