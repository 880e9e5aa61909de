/*
 * Plays and draws an animated figure whose description is loaded on first use. Calls that change
 * playback go through state(), which loads if needed, while const readers see whatever is there
 * already. Advance moves the clocks, and PaintFigure turns the top track into a pose and a
 * transform. Where the painter allows it, the drawing is then placed as a kept picture, keyed by
 * rounded pose and pixel scale; otherwise it is painted directly.
 */
#include "engine/SkeletonFigure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/DrawContext.h"
#include "engine/FigureCanvas.h"
#include "engine/FigurePainter.h"
#include "engine/FigurePose.h"
#include "engine/Time.h"

namespace engine {

bool SkeletonFigure::LoadFigure(const std::string& name) {
  figure = name;
  state_.SetDescription(FigureDescription::Load(name));
  // Set whatever the description holds, so a figure without animations is not loaded again at each
  // use. The skin and animation follow the description because they are looked up by name in the
  // figure it describes.
  loaded_ = true;
  if (!initialSkin.empty()) state_.SetSkin(initialSkin);
  if (!initialAnimation.empty()) state_.SetAnimation(0, initialAnimation, initialLoop);
  return !state_.description().animations.empty();
}

void SkeletonFigure::EnsureLoaded() {
  // An empty name leaves the figure unloaded, so a name assigned later is still picked up by the
  // next call.
  if (!loaded_ && !figure.empty()) LoadFigure(figure);
}

SkeletonState& SkeletonFigure::state() {
  EnsureLoaded();
  return state_;
}

// Cannot load, so before the first load it returns the state as constructed.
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
  // This clock feeds only direct painting. It is scaled here, while state_ receives the seconds
  // before scaling.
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
  // The setup pose, or no playing track, leaves the default pose; an animation the description
  // doesn't know moves as "still".
  const TrackEntry* entry = state_.inSetupPose() ? nullptr : state_.TopEntry();
  if (entry) {
    const FigureAnimation* animation = description.FindAnimation(entry->animation);
    pose = FigurePose::Of(entry, animation ? animation->motion : "still");
  }
  if (pose.alpha * tint.a <= 0.0f) return;
  // Squash about the feet, tilt about the middle, then move.
  constexpr Vec2 kMiddle{0.0f, 0.5f};
  // The last Then acts on a point first. The origin is at the feet, so a vertical scale of 0.5
  // brings the head from 1 to 0.5 and leaves the feet at 0.
  Affine posed = Affine::Translate(pose.offset + kMiddle)
                     .Then(Affine::Rotate(pose.rotation))
                     .Then(Affine::Translate(-kMiddle))
                     .Then(Affine::Scale(pose.scale));
  Affine flip = Affine::Scale({flipX ? -1.0f : 1.0f, 1.0f});
  // The flip comes after the pose, so a mirrored figure also leans and moves the mirrored way.
  Affine figureToScreen = boxToScreen.Then(flip).Then(posed);
  if (PaintFromPicture(context, boxToScreen, figureToScreen, pose, tint)) return;
  FigureCanvas canvas(context, figureToScreen);
  canvas.tint = {tint.r, tint.g, tint.b, tint.a * pose.alpha};
  canvas.flash = pose.flash;
  canvas.glow = pose.glow;
  FigurePainter::Paint(canvas, description.kind, state_.skinName(), pose, aspect(), elapsed_);
}

namespace {

// Pose values the drawing itself depends on are kept in steps this fine, so a pose that
// swings or spins comes back to pictures already made.
constexpr float kPoseSteps = 32.0f;
// Room around the drawing so its soft edges are not cut.
constexpr int kPicturePadding = 1;
constexpr std::size_t kMostMeasuredPoses = 4096;

// Rounds to the nearest 1/32: 0.51 becomes 16/32, or 0.5.
float Step(float value) { return std::round(value * kPoseSteps) / kPoseSteps; }

// The pose as the drawing sees it: no move, squash or tilt (the picture is placed with
// those), its other values in steps.
FigurePose DrawnPose(const FigurePose& pose) {
  // Alpha, flash and glow keep their defaults here because they are applied when the picture is
  // placed. A further value that alters the drawing has to be copied here and added to PoseKey, or
  // different poses would share a picture.
  FigurePose drawn;
  drawn.pop = Step(pose.pop);
  drawn.stride = Step(pose.stride);
  drawn.spin = Step(pose.spin);
  drawn.eyesClosed = pose.eyesClosed;
  return drawn;
}

std::string PoseKey(std::string_view kind, std::string_view skin, float aspect, const FigurePose& drawn) {
  return fmt::format("{}|{}|{:.3f}|{}|{}|{}|{}", kind, skin, aspect, drawn.pop, drawn.stride, drawn.spin,
                     drawn.eyesClosed);
}

// Where the drawing of a pose reaches, in the figure's own units; measured once.
Rect DrawingBounds(const std::string& poseKey, std::string_view kind, std::string_view skin, float aspect,
                   const FigurePose& drawn, DrawContext& context) {
  static std::unordered_map<std::string, Rect> measured;
  auto found = measured.find(poseKey);
  if (found != measured.end()) return found->second;
  // Emptying the whole map bounds its size; poses still in use are simply measured again. Results
  // are returned by value, so callers hold nothing that this could invalidate.
  if (measured.size() >= kMostMeasuredPoses) measured.clear();
  Rect bounds;
  // The identity transform makes the measured bounds come out in figure units.
  FigureCanvas canvas(context, Affine{});
  canvas.MeasureInto(&bounds);
  FigurePainter::Paint(canvas, kind, skin, drawn, aspect, 0.0f);
  return measured.emplace(poseKey, bounds).first->second;
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace

bool SkeletonFigure::PaintFromPicture(DrawContext& context, const Affine& boxToScreen, const Affine& figureToScreen,
                                      const FigurePose& pose, Color tint) {
  const FigureDescription& description = state_.description();
  if (!FigurePainter::CanKeepAsPicture(description.kind, state_.skinName())) return false;
  FigurePose drawn = DrawnPose(pose);
  std::string poseKey = PoseKey(description.kind, state_.skinName(), aspect(), drawn);
  Rect bounds = DrawingBounds(poseKey, description.kind, state_.skinName(), aspect(), drawn, context);
  // True tells the caller the figure is dealt with; false would make it paint directly although
  // there is nothing to show.
  if (bounds.width <= 0.0f || bounds.height <= 0.0f) return true;
  // Output pixels per figure unit, as the figure's box is shown.
  Vec2 output = context.outputScale();
  // The length of a transformed axis gives its scale whatever the rotation: (60, 80) at output
  // scale 1 is 100 pixels per unit. Taking it from boxToScreen keeps a squash from asking for new
  // pictures, rounding lets tiny zoom changes share one, and the minimum of 1 avoids dividing by
  // zero below.
  float unitsX = std::max(1.0f, std::round(Length(boxToScreen.a, boxToScreen.b) * output.x));
  float unitsY = std::max(1.0f, std::round(Length(boxToScreen.c, boxToScreen.d) * output.y));
  int width = static_cast<int>(std::ceil(bounds.width * unitsX)) + 2 * kPicturePadding;
  int height = static_cast<int>(std::ceil(bounds.height * unitsY)) + 2 * kPicturePadding;
  // The picture's corners in figure units, then on the screen.
  Vec2 low{bounds.x - kPicturePadding / unitsX, bounds.y - kPicturePadding / unitsY};
  // Worked out from the whole pixel count, not from the bounds, so the picture isn't stretched: 52
  // pixels at 100 per unit span 0.52 units.
  Vec2 high{low.x + static_cast<float>(width) / unitsX, low.y + static_cast<float>(height) / unitsY};
  // Move, tilt, squash and flip reach the picture only through these corners.
  std::array<Vec2, 4> corners{figureToScreen.Apply(low), figureToScreen.Apply({high.x, low.y}),
                              figureToScreen.Apply(high), figureToScreen.Apply({low.x, high.y})};
  std::string key = fmt::format("{}|{}x{}", poseKey, unitsX, unitsY);
  const std::string& kind = description.kind;
  const std::string& skin = state_.skinName();
  float ratio = aspect();
  auto paint = [&](DrawContext& offscreen) {
    // Scales first, then shifts low to pixel 0, which puts the corner of the measured bounds one
    // padding pixel in.
    Affine toPicture = Affine::Translate({-low.x * unitsX, -low.y * unitsY}).Then(Affine::Scale({unitsX, unitsY}));
    FigureCanvas canvas(offscreen, toPicture);
    // Time is fixed at 0 because the key holds no time; a drawing that varied with it would freeze
    // at whichever moment was kept.
    FigurePainter::Paint(canvas, kind, skin, drawn, ratio, 0.0f);
  };
  const float alpha = tint.a * pose.alpha;
  context.DrawPainted(key, width, height, paint, corners, {tint.r, tint.g, tint.b, alpha});
  // A hit's flash and a combo's glow pull every colour of the figure part of the way to
  // theirs: the same as their colour washed over the figure's shape.
  auto wash = [&](Color colour, float pull) {
    if (pull <= 0.0f) return;
    // The same key reuses the figure's picture as a silhouette. Multiplying by alpha fades the
    // wash with the figure: alpha 0.5 and pull 0.4 give 0.2.
    context.DrawPainted(key, width, height, paint, corners, {colour.r, colour.g, colour.b, alpha * pull},
                        TextureCache::Look::kSilhouette);
  };
  wash(FigureCanvas::kFlashColor, pose.flash * FigureCanvas::kFlashPull);
  // Drawn last, so the glow lies over the flash when both are active.
  wash(FigureCanvas::kGlowColor, pose.glow * FigureCanvas::kGlowPull);
  return true;
}

}  // namespace engine
