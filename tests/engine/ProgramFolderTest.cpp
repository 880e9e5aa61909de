#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ProgramFolder.h"

// The folder itself, not its name with a separator after it, so that "../share" beside it
// climbs out of it.
TEST(ProgramFolderTest, IsTheFolderOfTheRunningExecutable) {
  std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe");
  EXPECT_EQ(engine::ProgramFolder::Path(), executable.parent_path());
  EXPECT_FALSE(engine::ProgramFolder::Path().filename().empty());
}
