/*
 * Keeps one program-wide list of drawings by kind and passes each paint request to the matching
 * entry. Register adds or overwrites an entry, while Paint and CanKeepAsPicture look it up on each
 * call, so a replaced drawing takes effect at the next paint. Kinds without a usable paint
 * function end in PaintUnknown.
 */
#include "engine/FigurePainter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/FigureCanvas.h"
#include "engine/Log.h"

namespace engine {
namespace {

struct RegisteredDrawing {
  std::string kind;
  FigureDrawing drawing;
};

// A handful of kinds, looked up for every figure drawn: a short list beats a map.
std::vector<RegisteredDrawing>& Drawings() {
  static std::vector<RegisteredDrawing> drawings;
  return drawings;
}

// The pointer aims into the vector's storage, and a Register that adds a kind may move that
// storage, so use the result at once and do not store it.
const FigureDrawing* Find(std::string_view kind) {
  const std::vector<RegisteredDrawing>& drawings = Drawings();
  auto found = std::find_if(drawings.begin(), drawings.end(),
                            [kind](const RegisteredDrawing& registered) { return registered.kind == kind; });
  return found != drawings.end() ? &found->drawing : nullptr;
}

void PaintUnknown(FigureCanvas& canvas, std::string_view kind, float aspect) {
  static std::vector<std::string> reported;
  if (std::find(reported.begin(), reported.end(), kind) == reported.end()) {
    reported.emplace_back(kind);
    Log::Errorf("No drawing for figures of kind '{}': drawn as a box", kind);
  }
  // The width follows aspect, so the box keeps the figure's proportions: aspect 2 gives {1.8,
  // 0.9}.
  canvas.RoundRect({0.0f, 0.5f}, {aspect * 0.9f, 0.9f}, 0.1f, {1.0f, 0.0f, 1.0f, 0.6f});
}

}  // namespace

void FigurePainter::Register(std::string kind, FigureDrawing drawing) {
  std::vector<RegisteredDrawing>& drawings = Drawings();
  auto found = std::find_if(drawings.begin(), drawings.end(),
                            [&kind](const RegisteredDrawing& registered) { return registered.kind == kind; });
  if (found != drawings.end()) {
    // Overwriting in place keeps one entry per kind; Find stops at the first match and would miss
    // a second one.
    found->drawing = std::move(drawing);
  } else {
    drawings.push_back({std::move(kind), std::move(drawing)});
  }
}

void FigurePainter::Paint(FigureCanvas& canvas, std::string_view kind, std::string_view skin, const FigurePose& pose,
                          float aspect, float time) {
  const FigureDrawing* drawing = Find(kind);
  // An entry with an empty paint function counts as unknown, because calling an empty
  // std::function throws.
  if (drawing && drawing->paint) {
    drawing->paint(canvas, skin, pose, aspect, time);
  } else {
    PaintUnknown(canvas, kind, aspect);
  }
}

bool FigurePainter::CanKeepAsPicture(std::string_view kind, std::string_view skin) {
  const FigureDrawing* drawing = Find(kind);
  // An unknown kind can be kept too: its box depends on aspect alone, not on time or pose.
  return !drawing || !drawing->canKeepAsPicture || drawing->canKeepAsPicture(skin);
}

}  // namespace engine
