#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/Sprite.h"

namespace engine {

// Pictures by name, loaded once and shared. A name that has no picture logs one error
// line the first time and yields a sprite that draws nothing.
class SpriteLibrary {
 public:
  // The folder the pictures are read from ("<root>/<name>.png").
  static void SetRoot(const std::filesystem::path& root);
  static Sprite Get(const std::string& name);
  // Makes a sprite made in code available by name (placeholder art, generated figures).
  static void Register(const std::string& name, Sprite sprite);
  static bool Has(const std::string& name);
  static void Clear();
  // Where the picture for a name lives, if anywhere.
  static std::optional<std::filesystem::path> PathOf(const std::string& name);
};

}  // namespace engine
