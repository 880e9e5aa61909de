#include "engine/SkeletonFigure.h"

#include "engine/FigureCanvas.h"
#include "engine/FigurePainter.h"
#include "engine/FigurePose.h"
#include "engine/Time.h"

namespace engine {

bool SkeletonFigure::LoadFigure(const std::string& name) {
  figure = name;
  state_.SetDescription(FigureDescription::Load(name));
  loaded_ = true;
  if (!initialSkin.empty()) state_.SetSkin(initialSkin);
  if (!initialAnimation.empty()) state_.SetAnimation(0, initialAnimation, initialLoop);
  return !state_.description().animations.empty();
}

void SkeletonFigure::EnsureLoaded() {
  if (!loaded_ && !figure.empty()) LoadFigure(figure);
}

SkeletonState& SkeletonFigure::state() {
  EnsureLoaded();
  return state_;
}

const SkeletonState& SkeletonFigure::state() const { return state_; }

void SkeletonFigure::ClearTracks() { state().ClearTracks(); }
void SkeletonFigure::SetToSetupPose() { state().SetToSetupPose(); }

void SkeletonFigure::SetAnimation(int track, const std::string& name, bool loop) {
  state().SetAnimation(track, name, loop);
}

const TrackEntry* SkeletonFigure::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  return state().AddAnimation(track, name, loop, delay);
}

void SkeletonFigure::ClearTrack(int track) { state().ClearTrack(track); }
const TrackEntry* SkeletonFigure::GetCurrent(int track) const { return state_.GetCurrent(track); }
std::string SkeletonFigure::currentAnimation(int track) const { return state_.currentAnimation(track); }
bool SkeletonFigure::SetSkin(const std::string& name) { return state().SetSkin(name); }
bool SkeletonFigure::HasSkin(const std::string& name) const { return state_.HasSkin(name); }
const std::string& SkeletonFigure::skinName() const { return state_.skinName(); }
float SkeletonFigure::timeScale() const { return state_.timeScale; }
void SkeletonFigure::SetTimeScale(float scale) { state().timeScale = scale; }

int SkeletonFigure::AddCompleteListener(SkeletonState::CompleteListener listener) {
  return state().AddCompleteListener(std::move(listener));
}

void SkeletonFigure::RemoveCompleteListener(int id) { state_.RemoveCompleteListener(id); }

void SkeletonFigure::Advance() {
  EnsureLoaded();
  float seconds = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  elapsed_ += seconds * state_.timeScale;
  state_.Update(seconds);
}

float SkeletonFigure::aspect() const {
  Vec2 size = state_.description().size;
  return size.y > 0.0f ? size.x / size.y : 1.0f;
}

void SkeletonFigure::PaintFigure(DrawContext& context, const Affine& boxToScreen, Color tint) {
  const FigureDescription& description = state_.description();
  FigurePose pose;
  const TrackEntry* entry = state_.inSetupPose() ? nullptr : state_.TopEntry();
  if (entry) {
    const FigureAnimation* animation = description.FindAnimation(entry->animation);
    pose = FigurePose::Of(entry, animation ? animation->motion : "still");
  }
  if (pose.alpha * tint.a <= 0.0f) return;
  // Squash about the feet, tilt about the middle, then move.
  constexpr Vec2 kMiddle{0.0f, 0.5f};
  Affine posed = Affine::Translate(pose.offset + kMiddle)
                     .Then(Affine::Rotate(pose.rotation))
                     .Then(Affine::Translate(-kMiddle))
                     .Then(Affine::Scale(pose.scale));
  Affine flip = Affine::Scale({flipX ? -1.0f : 1.0f, 1.0f});
  FigureCanvas canvas(context, boxToScreen.Then(flip).Then(posed));
  canvas.tint = {tint.r, tint.g, tint.b, tint.a * pose.alpha};
  canvas.flash = pose.flash;
  canvas.glow = pose.glow;
  FigurePainter::Paint(canvas, description.kind, state_.skinName(), pose, aspect(), elapsed_);
}

}  // namespace engine
