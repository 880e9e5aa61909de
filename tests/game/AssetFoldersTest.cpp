/*
 * Checks how the program's asset folders are chosen and how a gap in them is reported. The fixture
 * lays out a small install or build tree in the temporary directory, Locate turns a flag, a
 * variable and the program's folder into a Found, and the tests compare its roots and the source
 * that named them. MissingCoreData then takes a Found and gives back either nothing or a one-line
 * problem. The complete folders are copied from CAPY_ASSET_DIR, so the source tree has to hold
 * each core file for these tests to pass. The last test checks the command line by itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AssetFolders.h"
#include "app/CommandLine.h"

namespace {

namespace fs = std::filesystem;
using app::AssetFolders;

// A folder of the test's own, with the program's folder in it as an install or a build
// tree lays it out.
class AssetFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the paths apart, so tests run in parallel processes
    // do not delete each other's trees.
    root = fs::temp_directory_path() / ("capy-assets-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown can leave a tree under a process id that is used again, and
    // its folders would change what Locate finds.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path Make(const fs::path& relative) {
    fs::create_directories(root / relative);
    return root / relative;
  }

  // Every core file of the source tree's assets, copied into a folder.
  fs::path CopyCoreFiles(const fs::path& relative) {
    fs::path folder = Make(relative);
    for (const std::string& file : AssetFolders::CoreFiles()) {
      // copy_file does not create parent folders, so a name such as figures/tofu.json needs its
      // figures folder made first.
      fs::create_directories((folder / file).parent_path());
      fs::copy_file(fs::path(CAPY_ASSET_DIR) / file, folder / file);
    }
    return folder;
  }

  fs::path root;
};

// All the folders exist throughout, and each call takes away one more source, so the result shows
// which one is next in line.
TEST_F(AssetFoldersTest, TheFlagComesBeforeTheVariableAndTheVariableBeforeTheProgramsFolder) {
  fs::path program = Make("usr/bin");
  fs::path installed = Make("usr/share/capybara-tofu");
  fs::path flagged = Make("flag");
  fs::path variable = Make("variable");

  AssetFolders::Found byFlag = AssetFolders::Locate(flagged.string(), variable.c_str(), program);
  EXPECT_EQ(byFlag.roots, std::vector<fs::path>{flagged});
  EXPECT_EQ(byFlag.namedBy, "--assets");

  AssetFolders::Found byVariable = AssetFolders::Locate(std::nullopt, variable.c_str(), program);
  EXPECT_EQ(byVariable.roots, std::vector<fs::path>{variable});
  EXPECT_EQ(byVariable.namedBy, AssetFolders::kEnvironmentVariable);

  // An empty variable counts as unset.
  AssetFolders::Found installedOne = AssetFolders::Locate(std::nullopt, "", program);
  // Paths compare by their text, so Locate has to return usr/share/capybara-tofu itself and not
  // usr/bin/../share/capybara-tofu.
  EXPECT_EQ(installedOne.roots, std::vector<fs::path>{installed});
  EXPECT_EQ(installedOne.namedBy, "");
}

TEST_F(AssetFoldersTest, ABuildTreeReadsTheAuthoredAssetsFirstAndThenTheGeneratedOnes) {
  fs::path build = Make("build");
  fs::path authored = Make("build/assets");
  fs::path generated = Make("build/generated/assets");
  EXPECT_EQ(AssetFolders::Locate(std::nullopt, nullptr, build).roots, (std::vector<fs::path>{authored, generated}));

  // A generated folder that does not exist is left out of the roots instead of being listed as an
  // empty place to look.
  fs::remove_all(generated);
  EXPECT_EQ(AssetFolders::Locate(std::nullopt, nullptr, build).roots, std::vector<fs::path>{authored});

  // Installed beside a build layout, the installed folder wins.
  fs::path installed = Make("share/capybara-tofu");
  // build/assets is still there, so this shows the installed folder replacing the build layout,
  // not being put in front of it.
  EXPECT_EQ(AssetFolders::Locate(std::nullopt, nullptr, build).roots, std::vector<fs::path>{installed});
}

TEST_F(AssetFoldersTest, ACompleteFolderOrTwoThatShareTheFilesLackNothing) {
  AssetFolders::Found whole;
  whole.roots = {CopyCoreFiles("whole")};
  EXPECT_EQ(AssetFolders::MissingCoreData(whole), std::nullopt);

  // The source tree's assets and an empty folder of generated ones: a build tree's layout.
  AssetFolders::Found split;
  split.roots = {CAPY_ASSET_DIR, Make("generated")};
  // A file counts as present when one of the roots has it, so the empty second root causes no
  // complaint.
  EXPECT_EQ(AssetFolders::MissingCoreData(split), std::nullopt);
}

TEST_F(AssetFoldersTest, WhatIsMissingIsNamedOnOneLineWithTheFoldersLookedIn) {
  struct Case {
    std::vector<std::string> removed;
    std::string named;
  };
  // One missing file is described in full and the rest are counted: three removed files give one
  // description and "2 more". The wording changes between "so is 1" and "so are 2".
  const std::vector<Case> cases = {
      {{"ItemData.json"}, "the catalogue ItemData (ItemData.json) is missing from "},
      {{"ChallengeData/OceanModeData.json"}, "the catalogue ChallengeData/OceanModeData"},
      {{"figures/tofu.json"}, "the figure description tofu (figures/tofu.json)"},
      {{"ShopData.json", "figures/coin.json"}, ", and so is 1 more core file"},
      {{"ShopData.json", "EventData.json", "figures/coin.json"}, ", and so are 2 more core files"},
  };
  for (const Case& test : cases) {
    fs::path folder = CopyCoreFiles("case");
    for (const std::string& file : test.removed) fs::remove(folder / file);
    AssetFolders::Found found;
    found.roots = {folder};
    std::optional<std::string> problem = AssetFolders::MissingCoreData(found);
    ASSERT_TRUE(problem) << test.removed.front();
    EXPECT_NE(problem->find(test.named), std::string::npos) << *problem;
    EXPECT_NE(problem->find(folder.string()), std::string::npos) << *problem;
    // The Found was filled in by hand without namedBy, so the message has to mention the flag even
    // when the flag did not choose the folder.
    EXPECT_NE(problem->find("--assets"), std::string::npos) << *problem;
    EXPECT_EQ(problem->find('\n'), std::string::npos) << *problem;
    // The next case copies into the same folder, and copy_file throws when its target already
    // exists.
    fs::remove_all(folder);
  }
}

TEST_F(AssetFoldersTest, NoFolderAtAllNamesEveryPlaceLookedIn) {
  fs::path program = Make("opt/game");
  AssetFolders::Found found = AssetFolders::Locate(std::nullopt, nullptr, program);
  EXPECT_TRUE(found.roots.empty());
  std::optional<std::string> problem = AssetFolders::MissingCoreData(found);
  ASSERT_TRUE(problem);
  // For a program in opt/game the two places are opt/share/capybara-tofu, beside its folder, and
  // opt/game/assets, inside it.
  EXPECT_NE(problem->find((root / "opt/share/capybara-tofu").string()), std::string::npos) << *problem;
  EXPECT_NE(problem->find((program / "assets").string()), std::string::npos) << *problem;

  AssetFolders::Found named = AssetFolders::Locate((root / "gone").string(), nullptr, program);
  problem = AssetFolders::MissingCoreData(named);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find((root / "gone").string() + " given by --assets does not exist"), std::string::npos)
      << *problem;
}

TEST(AssetFoldersCommandLineTest, TheFlagTakesAFolder) {
  app::CommandLine::Result given = app::CommandLine::Parse({"--assets", "/opt/capybara"});
  ASSERT_TRUE(given.ok()) << given.error;
  EXPECT_EQ(given.options.assetDir, "/opt/capybara");
  EXPECT_EQ(app::CommandLine::Parse({}).options.assetDir, std::nullopt);
  // A flag without a value and a flag with an empty one are both errors, while leaving the flag
  // out gives nullopt, which Locate takes as not given.
  EXPECT_FALSE(app::CommandLine::Parse({"--assets"}).ok());
  EXPECT_FALSE(app::CommandLine::Parse({"--assets="}).ok());
}

}  // namespace
