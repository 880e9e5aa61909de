#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Prefab.h"

namespace engine {

// The game's built-in resources, found by name under one root folder (the app's assets):
// "ItemData" is <root>/ItemData.json, "ChallengeData/SpaceModeData" is
// <root>/ChallengeData/SpaceModeData.json. Images and sounds are opened by the drawing and
// audio code from the path found here. Names that climb out of the root ("..") or are
// absolute are refused with an error line.
//
// Template objects are built in code, so a resource folder of templates is a list filled
// at start-up with RegisterPrefab.
class Resources {
 public:
  using Extensions = std::vector<std::string_view>;
  static const Extensions kTextExtensions;
  static const Extensions kImageExtensions;
  static const Extensions kSoundExtensions;

  // Also forgets the texts read so far.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();

  // The text of a catalogue, read once and then kept; a missing one gives nullopt and an
  // error line.
  static std::optional<std::string> LoadText(std::string_view name);
  // The first existing file "<name><extension>" in the order of extensions (with no
  // extensions: the file "name" itself). Gives nullopt without a line when there is none.
  static std::optional<std::filesystem::path> PathOf(std::string_view name, const Extensions& extensions);
  // The names (without extension) of the files of a folder whose extension is one of
  // extensions (any, when empty), sorted. Put the folder before a name to get its path.
  static std::vector<std::string> ListFolder(std::string_view folder, const Extensions& extensions = {});

  static void RegisterPrefab(std::string_view folder, PrefabPtr prefab);
  // The templates of a folder in the order they were registered.
  static std::vector<PrefabPtr> LoadAllPrefabs(std::string_view folder);
  static void ClearPrefabs();
};

}  // namespace engine
