#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The user's data folder, where the game keeps what must outlive the process (the
// key-value store). By default $XDG_DATA_HOME/NAME, else ~/.local/share/NAME, NAME being
// the program's (AppFolderName); `--data-dir` replaces it through Set.
class DataFolder {
 public:
  static void Set(std::filesystem::path folder);
  // Forgets a folder given with Set and goes back to the default.
  static void Reset();
  // Creates the folder when it does not exist yet; a folder that cannot be created is
  // reported with one error line (once, however often it is asked for) and its path still
  // returned.
  static std::filesystem::path Path();
  // The path of a file directly inside the folder. Names that are empty, hold a path
  // separator, or are "." or ".." are refused with an error line; nullopt without a line
  // of its own when the folder cannot be made (Path tells that once).
  static std::optional<std::filesystem::path> FileNamed(std::string_view name);

  static std::filesystem::path DefaultPath();

  // Renames a damaged file to the first free "<file>.corrupt-<unix time>[-n]" beside it,
  // so that it is kept for a person to look at and a later one never replaces it. nullopt,
  // with the reason in problem, when it cannot be renamed.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                        std::string* problem = nullptr);
};

}  // namespace engine
