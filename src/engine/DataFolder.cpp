#include "engine/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kAppFolderName = "capybara-tofu";

std::mutex folderMutex;
std::optional<std::filesystem::path> chosenFolder;

// XDG says a relative value must be ignored.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

void DataFolder::Set(std::filesystem::path folder) {
  std::lock_guard lock(folderMutex);
  chosenFolder = std::move(folder);
}

void DataFolder::Reset() {
  std::lock_guard lock(folderMutex);
  chosenFolder.reset();
}

std::filesystem::path DataFolder::DefaultPath() {
  if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *dataHome / kAppFolderName;
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home / ".local" / "share" / kAppFolderName;
  return std::filesystem::current_path() / kAppFolderName;
}

std::filesystem::path DataFolder::Path() {
  std::filesystem::path folder;
  {
    std::lock_guard lock(folderMutex);
    folder = chosenFolder ? *chosenFolder : DefaultPath();
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) Log::Errorf("Data folder {} could not be created: {}", folder.string(), error.message());
  return folder;
}

std::optional<std::filesystem::path> DataFolder::FileNamed(std::string_view name) {
  if (!IsPlainFileName(name)) {
    Log::Errorf("Refused data file name \"{}\": it must be a plain file name", name);
    return std::nullopt;
  }
  return Path() / std::filesystem::path(name);
}

}  // namespace engine
