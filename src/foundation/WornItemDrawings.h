#pragma once

namespace engine {
class FigureCanvas;
}

// What the capybara wears on its head and holds in its front paw, drawn after the shop's
// icons so each item looks on the figure like the picture the player bought. Numbers are the
// catalogue's: accessories 300 to 319, tools 1000 to 1010. "None" (300) and "Nothing"
// (1000) draw nothing; a number without a drawing draws nothing either.
class WornItemDrawings {
 public:
  static void PaintAccessory(engine::FigureCanvas& canvas, int number);
  // The wand's star twinkles with time; nothing else moves.
  static void PaintTool(engine::FigureCanvas& canvas, int number, float time);
};
