/*
 * Picks the cache folder and builds paths for files directly inside it. A folder given through Set
 * wins over the default, which is worked out from the environment on each request. FileNamed
 * checks the name before it touches the disk, then makes the folder, but it does not create the
 * file itself.
 */
#include "engine/CacheFolder.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/AppFolderName.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Guards chosenFolder, which Set, Reset and FileNamed may use from different threads.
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
  // Both slashes are refused on every platform, and so is an embedded zero, which would cut the
  // name short in calls that take C strings.
  return name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::filesystem::path ChosenOrDefault() {
  std::lock_guard lock(folderMutex);
  // Returns a copy, so the caller can go on using the path after the lock is gone.
  return chosenFolder ? *chosenFolder : CacheFolder::DefaultPath();
}

}  // namespace

void CacheFolder::Set(std::filesystem::path folder) {
  std::lock_guard lock(folderMutex);
  chosenFolder = std::move(folder);
}

void CacheFolder::Reset() {
  std::lock_guard lock(folderMutex);
  chosenFolder.reset();
}

std::filesystem::path CacheFolder::DefaultPath() {
  if (auto cacheHome = AbsoluteFromEnvironment("XDG_CACHE_HOME")) return *cacheHome / AppFolderName::Get();
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home / ".cache" / AppFolderName::Get();
  return std::filesystem::temp_directory_path() / AppFolderName::Get();
}

std::optional<std::filesystem::path> CacheFolder::FileNamed(std::string_view name) {
  if (!IsPlainFileName(name)) {
    Log::Errorf("Refused cache file name \"{}\": it must be a plain file name", name);
    return std::nullopt;
  }
  std::filesystem::path folder = ChosenOrDefault();
  std::error_code error;
  // A folder that already exists is not an error; missing parents are made as well.
  std::filesystem::create_directories(folder, error);
  if (error) {
    Log::Errorf("Cache folder {} could not be created: {}", folder.string(), error.message());
    return std::nullopt;
  }
  return folder / std::filesystem::path(name);
}

}  // namespace engine
