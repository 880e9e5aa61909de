#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

  // Starts decoding these pictures on a loader thread, in this order, so that a picture
  // drawn soon after finds its pixels ready (drawing one still being decoded waits for it).
  // Names without a picture are skipped; a second call while the first runs does nothing.
  static void DecodeAhead(const std::vector<std::string>& names);
  // Pictures read from files that were decoded so far, each once, in the order they were
  // first needed.
  static std::vector<std::string> DecodedNames();
  // How many pictures were taken from the loader thread instead of being decoded when drawn.
  static int decodedAheadCount();
  // Whether the loader thread has begun decoding every picture on its list.
  static bool decodesAheadBegun();
  // Frees what the loader thread decoded that nothing asked for (the player chose another
  // theme since), waiting for it to finish.
  static void DropUnclaimedDecodes();
};

}  // namespace engine
