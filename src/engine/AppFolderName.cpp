/*
 * Keeps the program's folder name behind a mutex, so it can be set and read from different
 * threads.
 */
#include "engine/AppFolderName.h"

#include <mutex>
#include <optional>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kUnnamedFolder = "engine-app";

std::mutex nameMutex;
std::optional<std::string> chosenName;
bool reportedUnnamed = false;

}  // namespace

void AppFolderName::Set(std::string name) {
  std::lock_guard lock(nameMutex);
  chosenName = std::move(name);
}

std::string AppFolderName::Get() {
  std::lock_guard lock(nameMutex);
  // An empty name counts as none, and the flag below limits the report to once per run.
  if (chosenName && !chosenName->empty()) return *chosenName;
  if (!reportedUnnamed) {
    reportedUnnamed = true;
    Log::Errorf("No folder name was given for this program; its files go into \"{}\"", kUnnamedFolder);
  }
  return kUnnamedFolder;
}

}  // namespace engine
