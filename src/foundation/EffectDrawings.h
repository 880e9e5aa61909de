#pragma once

namespace engine {
class FigureCanvas;
struct FigurePose;
}  // namespace engine

// The run's effects and pickups: the shield bubble (bursting into pieces as the pose pops),
// the balloon on its string and the coin (squeezed as the pose spins it).
class EffectDrawings {
 public:
  static void PaintShield(engine::FigureCanvas& canvas, const engine::FigurePose& pose);
  static void PaintBalloon(engine::FigureCanvas& canvas, float aspect);
  static void PaintCoin(engine::FigureCanvas& canvas, const engine::FigurePose& pose);
};
