#pragma once

#include <filesystem>
#include <functional>

namespace engine {

class GameObject;

// Saving the current frame, or one UI object drawn on its own, as PNG. The presentation
// layer installs the handlers; without them, a screenshot fails with an error line.
class Screenshots {
 public:
  using Handler = std::function<bool(const std::filesystem::path& file)>;
  using ObjectHandler = std::function<bool(const GameObject& object, const std::filesystem::path& file)>;

  static void SetHandler(Handler handler);
  static void SetObjectHandler(ObjectHandler handler);
  static bool Take(const std::filesystem::path& file);
  // The object's rectangle as drawn on screen, with only the object and its children drawn
  // (nothing beside or above it), as a 24-bit RGB picture. The object must be active.
  static bool TakeOfObject(const GameObject& object, const std::filesystem::path& file);
};

}  // namespace engine
