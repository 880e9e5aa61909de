#include "foundation/FigureDrawings.h"

// The game's figures drawn as the game draws them in every test program that builds its
// scenes, before any test starts.
namespace {

[[maybe_unused]] const bool registered = [] {
  RegisterFigureDrawings();
  return true;
}();

}  // namespace
