#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The user's cache folder, for files the game makes and may lose at any time (a picture
// handed to another app). By default $XDG_CACHE_HOME/NAME, else ~/.cache/NAME, NAME being
// the program's (AppFolderName); tests replace it through Set. It is never the data folder, so
// nothing kept there can be mistaken for the player's progress.
class CacheFolder {
 public:
  static void Set(std::filesystem::path folder);
  // Forgets a folder given with Set and goes back to the default.
  static void Reset();

  static std::filesystem::path DefaultPath();
  // The path of a file directly inside the folder, the folder made when missing. Names that
  // are empty, hold a path separator, or are "." or ".." are refused; nullopt, with one error
  // line, when the name is refused or the folder cannot be made.
  static std::optional<std::filesystem::path> FileNamed(std::string_view name);
};

}  // namespace engine
