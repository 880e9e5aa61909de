#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/DataFolder.h"
#include "engine/KeyValueStore.h"

// A private data folder for the running test, named after it, with the key-value store
// opened in it: what a first launch finds.
inline std::filesystem::path OpenTestDataFolder(const std::string& prefix) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  engine::DataFolder::Set(folder);
  engine::KeyValueStore::Open(folder / "prefs.sqlite3");
  return folder;
}

// Closes the store and removes the folder again.
inline void CloseTestDataFolder(const std::filesystem::path& folder) {
  engine::KeyValueStore::Close();
  engine::DataFolder::Reset();
  std::filesystem::remove_all(folder);
}
