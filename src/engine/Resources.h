#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Prefab.h"

namespace engine {

// The game's built-in resources, found by name under the root folder (the app's assets):
// "ItemData" is <root>/ItemData.json, "ChallengeData/SpaceModeData" is
// <root>/ChallengeData/SpaceModeData.json. Further roots (files generated at build time) are
// searched after the main one, in the order they were added. Images and sounds are opened by the drawing and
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

  // The main root; also forgets the texts read so far. Added roots stay.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();
  // Searched after the main root; adding a root twice keeps one. Forgets the texts read.
  static void AddRoot(std::filesystem::path root);
  static void RemoveRoot(const std::filesystem::path& root);
  // The main root first, then the added ones.
  static std::vector<std::filesystem::path> Roots();

  // The text of a catalogue, read once and then kept; a missing one gives nullopt and an
  // error line.
  static std::optional<std::string> LoadText(std::string_view name);
  // The first existing file "<name><extension>" in the order of extensions (with no
  // extensions: the file "name" itself), in the first root that has one. Gives nullopt
  // without a line when there is none.
  static std::optional<std::filesystem::path> PathOf(std::string_view name, const Extensions& extensions);
  // The names (without extension) of the files of a folder whose extension is one of
  // extensions (any, when empty), sorted, over every root that has the folder. Put the folder
  // before a name to get its path. One error line when no root has it.
  static std::vector<std::string> ListFolder(std::string_view folder, const Extensions& extensions = {});

  static void RegisterPrefab(std::string_view folder, PrefabPtr prefab);
  // The templates of a folder in the order they were registered.
  static std::vector<PrefabPtr> LoadAllPrefabs(std::string_view folder);
  static void ClearPrefabs();
};

}  // namespace engine
