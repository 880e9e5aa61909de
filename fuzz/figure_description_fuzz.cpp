// Figure descriptions are files that artists edit: any bytes must parse without crashing
// into a figure whose sizes and durations stay usable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/FigureDescription.h"
#include "engine/Log.h"
#include "engine/SkeletonState.h"

// Parses the input once, then drives one skeleton state through every animation and skin the
// description lists, trapping on unusable sizes, durations or skin names.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static initialiser runs once per process, so later inputs skip the log setup.
  static const bool quiet = [] {
    engine::Log::SetObserver([](engine::Log::Level, std::string_view) {});
    engine::Log::SetDebugEnabled(false);
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::FigureDescription description = engine::FigureDescription::Parse(text, "fuzz");
  // Negating the test also catches NaN, which a plain "<= 0" would let through.
  if (!(description.size.x > 0.0f && description.size.y > 0.0f)) __builtin_trap();
  engine::SkeletonState state(description);
  for (const engine::FigureAnimation& animation : description.animations) {
    if (!std::isfinite(animation.duration) || animation.duration < 0.0f) __builtin_trap();
    // The state carries over between animations, so each starts on what earlier ones left.
    state.SetAnimation(0, animation.name, true);
    state.AddAnimation(1, animation.name, false, 0.1f);
    state.Update(0.5f);
  }
  for (const std::string& skin : description.skins) {
    if (!state.SetSkin(skin)) __builtin_trap();
  }
  return 0;
}
