/*
 * Checks the lists of picture names that are kept for each scene as text files in the cache
 * folder, one name a line. Parse is tried on plain strings first, then Write and Read are run
 * against a real folder that the fixture makes the current cache folder, including files damaged
 * on purpose between the two. In every failing case the expected answer is an empty list, so a
 * reader cannot tell a broken list from a missing one.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/CacheFolder.h"
#include "engine/FirstFramePictures.h"

namespace {

using engine::FirstFramePictures;
using Names = std::vector<std::string>;

std::string Lines(std::size_t count) {
  std::string text;
  for (std::size_t index = 0; index < count; ++index) text += "IconShop/" + std::to_string(index) + "\n";
  return text;
}

struct ParseCase {
  const char* label;
  // A std::string and not a C string, because one case holds a zero byte. Its length of 13 is
  // given by hand: 11 for the first line, then the zero and a newline. Without it the text would
  // stop at the zero and parse as one good name.
  std::string text;
  std::size_t names;
};

// The list is kept in the cache folder, where anything may end up: a list that is not one
// of picture names is dropped whole, never half read.
TEST(FirstFramePictures, ParsesOneNameALineAndDropsAnythingElseWhole) {
  EXPECT_EQ(FirstFramePictures::Parse("Themes/506\r\n\nFountains/506"), (Names{"Themes/506", "Fountains/506"}));
  const ParseCase cases[] = {
      {"empty", "", 0},
      {"only blank lines", "\n\r\n\n", 0},
      {"a control character", "Themes/506\nbad\x01name\n", 0},
      {"a zero byte", std::string("Themes/506\n\0\n", 13), 0},
      {"a name too long", std::string(201, 'a') + "\n", 0},
      {"the longest name", std::string(200, 'a') + "\n", 1},
      {"as many names as kept", Lines(FirstFramePictures::kMostNames), FirstFramePictures::kMostNames},
      {"more names than kept", Lines(FirstFramePictures::kMostNames + 1), 0},
  };
  for (const ParseCase& parse : cases) {
    EXPECT_EQ(FirstFramePictures::Parse(parse.text).size(), parse.names) << parse.label;
  }
}

class FirstFramePicturesFile : public ::testing::Test {
 protected:
  // The process id keeps test runs going on side by side out of each other's folder, and the
  // removal clears what an earlier run with the same id left behind.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("capy-first-pictures-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    engine::CacheFolder::Set(folder_);
  }
  void TearDown() override {
    engine::CacheFolder::Reset();
    std::filesystem::remove_all(folder_);
  }
  // Has to match the name Write gives the "Gameplay" list, since the test damages that file
  // directly.
  std::filesystem::path file() const {
    return folder_ / (std::string(FirstFramePictures::kFilePrefix) + "Gameplay.txt");
  }

  std::filesystem::path folder_;
};

TEST_F(FirstFramePicturesFile, WhatOneStartWritesTheNextReadsAndABrokenFileReadsAsNone) {
  EXPECT_TRUE(FirstFramePictures::Read("Gameplay").empty());
  // The name with a line break would read back as two names, so Write leaves it out and keeps the
  // others.
  FirstFramePictures::Write("Gameplay", {"Themes/506", "two\nlines", "IconShop/cat_2"});
  EXPECT_EQ(FirstFramePictures::Read("Gameplay"), (Names{"Themes/506", "IconShop/cat_2"}));
  EXPECT_FALSE(std::filesystem::exists(file().string() + ".new" + std::to_string(::getpid())));

  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // Read opens it. The good first line must be dropped along with the bad second one.
  std::ofstream(file(), std::ios::binary | std::ios::trunc) << "Themes/506\n\x7f\n";
  EXPECT_TRUE(FirstFramePictures::Read("Gameplay").empty());
  std::ofstream(file(), std::ios::binary | std::ios::trunc) << std::string(65 * 1024, 'a');
  EXPECT_TRUE(FirstFramePictures::Read("Gameplay").empty());
  // A damaged file does not block the scene: the next Write replaces it.
  FirstFramePictures::Write("Gameplay", {"Themes/501"});
  EXPECT_EQ(FirstFramePictures::Read("Gameplay"), (Names{"Themes/501"}));
}

// Each scene has a list of its own, and a name no file can carry has none.
TEST_F(FirstFramePicturesFile, EachSceneKeepsItsOwnList) {
  FirstFramePictures::Write("Loading", {"UI/LoadingBar"});
  FirstFramePictures::Write("Gameplay", {"Themes/506"});
  EXPECT_EQ(FirstFramePictures::Read("Loading"), (Names{"UI/LoadingBar"}));
  EXPECT_EQ(FirstFramePictures::Read("Gameplay"), (Names{"Themes/506"}));
  for (const char* scene : {"", "../Gameplay", "Game play", "a/b"}) {
    FirstFramePictures::Write(scene, {"Themes/506"});
    EXPECT_TRUE(FirstFramePictures::Read(scene).empty()) << scene;
  }
  // Only the "Loading" and "Gameplay" lists may be in the folder, so the refused names left no
  // file there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 2);
}

}  // namespace
