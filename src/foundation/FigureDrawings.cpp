/*
 * Connects the name of each figure kind to the function that draws it. RegisterFigureDrawings
 * hands the small adapters above it to FigurePainter, and each adapter narrows the shared
 * five-argument call to what its drawing class takes: skin, pose, aspect, time or none of these.
 * The adapters keep no state of their own.
 */
#include "foundation/FigureDrawings.h"

#include <string_view>

#include "engine/FigureCanvas.h"
#include "engine/FigurePainter.h"
#include "engine/FigurePose.h"
#include "foundation/CapybaraDrawing.h"
#include "foundation/EffectDrawings.h"
#include "foundation/FigureArt.h"
#include "foundation/HandDrawing.h"
#include "foundation/MachineDrawing.h"
#include "foundation/TofuDrawing.h"
#include "foundation/WornItemDrawings.h"

using engine::FigureCanvas;
using engine::FigurePainter;
using engine::FigurePose;

namespace {

// The adapters share one parameter list because they all go into the same .paint entry; the two
// floats are aspect and time, left unnamed where a drawing has no use for them.
void PaintCapybara(FigureCanvas& canvas, std::string_view skin, const FigurePose& pose, float, float) {
  CapybaraDrawing::Paint(canvas, skin, pose);
}

void PaintAccessory(FigureCanvas& canvas, std::string_view skin, const FigurePose&, float, float) {
  // Accessories are picked by number, not by name: "hat_3" and "cap_3" both arrive as 3.
  WornItemDrawings::PaintAccessory(canvas, figure_art::SkinNumber(skin));
}

void PaintTool(FigureCanvas& canvas, std::string_view skin, const FigurePose&, float, float time) {
  WornItemDrawings::PaintTool(canvas, figure_art::SkinNumber(skin), time);
}

void PaintTofu(FigureCanvas& canvas, std::string_view skin, const FigurePose&, float aspect, float time) {
  TofuDrawing::Paint(canvas, skin, aspect, time);
}

void PaintShield(FigureCanvas& canvas, std::string_view, const FigurePose& pose, float, float) {
  EffectDrawings::PaintShield(canvas, pose);
}

void PaintBalloon(FigureCanvas& canvas, std::string_view, const FigurePose&, float aspect, float) {
  EffectDrawings::PaintBalloon(canvas, aspect);
}

void PaintCoin(FigureCanvas& canvas, std::string_view, const FigurePose& pose, float, float) {
  EffectDrawings::PaintCoin(canvas, pose);
}

void PaintMachine(FigureCanvas& canvas, std::string_view, const FigurePose& pose, float, float) {
  MachineDrawing::Paint(canvas, pose);
}

void PaintHand(FigureCanvas& canvas, std::string_view, const FigurePose&, float, float) { HandDrawing::Paint(canvas); }

// A tool's sparkle changes with time and the machine's handle reads the pose's shake, so
// neither can be kept as a picture of one pose.
bool NeverKept(std::string_view) { return false; }

}  // namespace

void RegisterFigureDrawings() {
  // The kinds registered without canKeepAsPicture pass no time to their drawing, so equal skin,
  // pose and aspect give it equal input. Keep that in mind before handing time to one of them.
  FigurePainter::Register("capybara", {.paint = PaintCapybara});
  FigurePainter::Register("accessory", {.paint = PaintAccessory});
  FigurePainter::Register("tool", {.paint = PaintTool, .canKeepAsPicture = NeverKept});
  // Tofu does use time, but whether it may be kept is answered by its own drawing class, skin by
  // skin.
  FigurePainter::Register("tofu", {.paint = PaintTofu, .canKeepAsPicture = TofuDrawing::CanKeepAsPicture});
  FigurePainter::Register("shield", {.paint = PaintShield});
  FigurePainter::Register("balloon", {.paint = PaintBalloon});
  FigurePainter::Register("coin", {.paint = PaintCoin});
  FigurePainter::Register("machine", {.paint = PaintMachine, .canKeepAsPicture = NeverKept});
  FigurePainter::Register("hand", {.paint = PaintHand});
}
