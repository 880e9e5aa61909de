/*
 * Draws a hand from a palm and a raised finger, each laid down in the edge colour and then 0.04
 * smaller in the skin colour, which leaves a 0.02 rim.
 */
#include "foundation/HandDrawing.h"

#include "engine/FigureCanvas.h"
#include "foundation/FigureArt.h"

using engine::Color;
using engine::FigureCanvas;
using figure_art::Hex;

void HandDrawing::Paint(FigureCanvas& canvas) {
  Color skin = Hex(0xffe0c2);
  Color edge = Hex(0xc89f80);
  canvas.RoundRect({0.0f, 0.3f}, {0.42f, 0.4f}, 0.14f, edge);
  canvas.RoundRect({0.0f, 0.3f}, {0.38f, 0.36f}, 0.12f, skin);
  // Drawn after the palm, so the finger's lower end at 0.43 covers the palm's rim at 0.5.
  canvas.RoundRect({-0.06f, 0.68f}, {0.14f, 0.5f}, 0.07f, edge);
  canvas.RoundRect({-0.06f, 0.68f}, {0.1f, 0.46f}, 0.05f, skin);
}
