/*
 * Decides where the program's files live and hands out paths there. A folder given with Set wins
 * over the one derived from the environment, and it is created on demand when a path is asked for.
 * The chosen folder and the last one reported as uncreatable are shared, so folderMutex guards
 * both.
 */
#include "engine/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/AppFolderName.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace engine {
namespace {

std::mutex folderMutex;
std::optional<std::filesystem::path> chosenFolder;
std::optional<std::filesystem::path> reportedFolder;

// XDG says a relative value must be ignored.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

// Everything that keeps a file asks for the folder; one line tells that it is missing.
void ReportUncreatable(const std::filesystem::path& folder, const std::error_code& error) {
  {
    // The lock ends with this block, so the log call below runs without it. Only the last failing
    // folder is remembered.
    std::lock_guard lock(folderMutex);
    if (reportedFolder == folder) return;
    reportedFolder = folder;
  }
  Log::Errorf("Data folder {} could not be created: {}", folder.string(), error.message());
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A NUL is refused because C file calls would end the name there.
  return name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

void DataFolder::Set(std::filesystem::path folder) {
  std::lock_guard lock(folderMutex);
  chosenFolder = std::move(folder);
  // Lets a failure of the new folder be reported even if the same path failed before.
  reportedFolder.reset();
}

void DataFolder::Reset() {
  std::lock_guard lock(folderMutex);
  chosenFolder.reset();
  reportedFolder.reset();
}

std::filesystem::path DataFolder::DefaultPath() {
  if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *dataHome / AppFolderName::Get();
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home / ".local" / "share" / AppFolderName::Get();
  return std::filesystem::current_path() / AppFolderName::Get();
}

namespace {

// The folder, made when missing; false when it cannot be made (told once).
bool EnsureFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that already exists is not an error for create_directories.
  if (error) ReportUncreatable(folder, error);
  return !error;
}

std::filesystem::path ChosenOrDefault() {
  std::lock_guard lock(folderMutex);
  // DefaultPath runs under the lock, so it must not take folderMutex itself: std::mutex is not
  // recursive.
  return chosenFolder ? *chosenFolder : DataFolder::DefaultPath();
}

}  // namespace

std::filesystem::path DataFolder::Path() {
  std::filesystem::path folder = ChosenOrDefault();
  EnsureFolder(folder);
  return folder;
}

std::optional<std::filesystem::path> DataFolder::MoveAside(const std::filesystem::path& file, std::string* problem) {
  std::string base = file.string() + ".corrupt-" + std::to_string(WallClock::UnixSeconds());
  std::filesystem::path target(base);
  std::error_code error;
  // symlink_status does not follow links, so a dangling link also counts as taken. If
  // "a.corrupt-100" exists, "a.corrupt-100-1" is tried next, then "-2".
  for (int attempt = 1; std::filesystem::exists(std::filesystem::symlink_status(target, error)); ++attempt) {
    target = std::filesystem::path(base + "-" + std::to_string(attempt));
  }
  // On POSIX a rename replaces an existing file, which is why a free name is looked for first.
  std::filesystem::rename(file, target, error);
  if (error) {
    if (problem) *problem = error.message();
    return std::nullopt;
  }
  return target;
}

std::optional<std::filesystem::path> DataFolder::FileNamed(std::string_view name) {
  if (!IsPlainFileName(name)) {
    Log::Errorf("Refused data file name \"{}\": it must be a plain file name", name);
    return std::nullopt;
  }
  std::filesystem::path folder = ChosenOrDefault();
  if (!EnsureFolder(folder)) return std::nullopt;
  return folder / std::filesystem::path(name);
}

}  // namespace engine
