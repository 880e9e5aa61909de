#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Where the game's content lies: the authored catalogues and figure descriptions, and the
// pictures and sounds the build generates. Installed, both are in ../share/capybara-tofu
// beside the program's folder; in a build tree the authored ones are in <build>/assets (a
// link to the source tree's) and the generated ones in <build>/generated/assets. A folder
// given with --assets or $CAPYBARA_ASSETS holds both, as an installed one does.
class AssetFolders {
 public:
  static constexpr const char* kEnvironmentVariable = "CAPYBARA_ASSETS";
  static constexpr const char* kInstalledFolder = "../share/capybara-tofu";
  static constexpr const char* kBuildAuthoredFolder = "assets";
  static constexpr const char* kBuildGeneratedFolder = "generated/assets";

  struct Found {
    // The folders to read from, the one with the catalogues first; empty when none exists.
    std::vector<std::filesystem::path> roots;
    // Every folder looked at, for the message when something is missing.
    std::vector<std::filesystem::path> lookedIn;
    // Where the folder came from when it was named: "--assets" or the variable's name.
    std::string namedBy;
  };

  // The folder named by the flag, else by the environment variable (nullptr or empty: not
  // set), else the installed layout, else the build tree's, beside programFolder.
  static Found Locate(const std::optional<std::string>& flagFolder, const char* environmentFolder,
                      const std::filesystem::path& programFolder);

  // One line naming what the game cannot start without and where it was looked for: a
  // catalogue, a figure description or a label font. Nothing when all are there.
  static std::optional<std::string> MissingCoreData(const Found& found);

  // The files of the roots that must be there, relative to a root.
  static const std::vector<std::string>& CoreFiles();
};

}  // namespace app
