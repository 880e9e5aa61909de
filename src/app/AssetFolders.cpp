/*
 * Picks the folders the content is read from, then checks that they hold what the game needs to
 * start. Locate takes the first source that applies and stops there: a named folder that does not
 * exist gives empty roots, with no fall back to the next source. MissingCoreData takes that result
 * and turns the first problem it meets into one line of text; for this Locate fills lookedIn even
 * when it finds nothing.
 */
#include "app/AssetFolders.h"

#include <system_error>

#include "engine/Fonts.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The overload with an error code does not throw when the path cannot be examined; such a path
// counts as no folder.
bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::string Joined(const std::vector<fs::path>& paths, const char* separator) {
  std::string joined;
  for (const fs::path& path : paths) joined += (joined.empty() ? "" : separator) + path.string();
  return joined;
}

// "figures/tofu.json" is a figure description, anything else a catalogue.
std::string Describe(const std::string& file) {
  fs::path path(file);
  if (path.parent_path() == "figures") return "the figure description " + path.stem().string() + " (" + file + ")";
  return "the catalogue " + (path.parent_path() / path.stem()).string() + " (" + file + ")";
}

// The count includes the file the message has already named, so 3 missing files give "and so are 2
// more core files".
std::string OthersMissing(int missing) {
  if (missing <= 1) return "";
  if (missing == 2) return ", and so is 1 more core file";
  return ", and so are " + std::to_string(missing - 1) + " more core files";
}

AssetFolders::Found Named(const fs::path& folder, std::string namedBy) {
  AssetFolders::Found found;
  found.lookedIn = {folder};
  found.namedBy = std::move(namedBy);
  if (IsFolder(folder)) found.roots = {folder};
  return found;
}

}  // namespace

AssetFolders::Found AssetFolders::Locate(const std::optional<std::string>& flagFolder, const char* environmentFolder,
                                         const fs::path& programFolder) {
  if (flagFolder) return Named(*flagFolder, "--assets");
  if (environmentFolder && *environmentFolder) return Named(environmentFolder, kEnvironmentVariable);
  Found found;
  // The ".." is folded in the text alone, without reading the disk: a program in /usr/bin gives
  // /usr/share/capybara-tofu, which also reads better in the messages.
  fs::path installed = (programFolder / kInstalledFolder).lexically_normal();
  fs::path authored = programFolder / kBuildAuthoredFolder;
  fs::path generated = programFolder / kBuildGeneratedFolder;
  found.lookedIn = {installed, authored};
  if (IsFolder(installed)) {
    found.roots = {installed};
  } else if (IsFolder(authored)) {
    found.roots = {authored};
    // The order matters: App reads the catalogues from the first root and the sprites from the
    // last. Without a generated folder the authored one serves as both.
    if (IsFolder(generated)) found.roots.push_back(generated);
  }
  return found;
}

const std::vector<std::string>& AssetFolders::CoreFiles() {
  static const std::vector<std::string> files = {
      "ItemData.json",
      "ShopData.json",
      "WinRewardData.json",
      "EventData.json",
      "ChristmasData.json",
      "DailyGiftData.json",
      "ChallengeData/SpaceModeData.json",
      "ChallengeData/CrowModeData.json",
      "ChallengeData/GhostModeData.json",
      "ChallengeData/SpikeModeData.json",
      "ChallengeData/OceanModeData.json",
      "figures/accessory.json",
      "figures/balloon.json",
      "figures/capybara.json",
      "figures/coin.json",
      "figures/hand.json",
      "figures/machine.json",
      "figures/shield.json",
      "figures/tofu.json",
      "figures/tool.json",
  };
  return files;
}

std::optional<std::string> AssetFolders::MissingCoreData(const Found& found) {
  const std::string hint = " (install the game again, or name its data folder with --assets DIR or " +
                           std::string(kEnvironmentVariable) + ")";
  if (found.roots.empty()) {
    if (!found.namedBy.empty()) {
      return "The game's data folder " + Joined(found.lookedIn, "") + " given by " + found.namedBy + " does not exist";
    }
    return "The game's data is missing: there is no folder " + Joined(found.lookedIn, " nor ") + hint;
  }
  std::string firstMissing;
  int missing = 0;
  for (const std::string& file : CoreFiles()) {
    bool present = false;
    // A file counts as present when any one root has it.
    for (const fs::path& root : found.roots) present = present || IsFile(root / file);
    if (present) continue;
    if (missing++ == 0) firstMissing = file;
  }
  if (missing > 0) {
    return "The game's data is incomplete: " + Describe(firstMissing) + " is missing from " +
           Joined(found.roots, " and ") + OthersMissing(missing) + hint;
  }
  // Fonts are checked last and as the paths stand, not under the roots, so this message leaves out
  // the hint about --assets.
  for (const char* font : engine::Fonts::Files()) {
    if (!IsFile(font)) return std::string("The label font ") + font + " is missing (Debian package fonts-dejavu-core)";
  }
  return std::nullopt;
}

}  // namespace app
