#pragma once

namespace engine {
class FigureCanvas;
struct FigurePose;
}  // namespace engine

// The store's capsule machine. Its animations only move the whole figure, so its lamp,
// capsules and handle read what it is doing back from the pose.
class MachineDrawing {
 public:
  static void Paint(engine::FigureCanvas& canvas, const engine::FigurePose& pose);
};
