/*
 * Runs name lookup of texts, files, folder listings and prefabs against a small tree of real
 * files. The fixture writes that tree into a temporary folder of its own, makes it the resource
 * root and deletes it afterwards. Root, cached texts and prefabs are static state of Resources, so
 * whatever a test changes there must be undone before the next one. Captured error lines are part
 * of the contract: the tests count them to tell a logged failure from a silent miss. A derived
 * fixture adds a second root to check search order and merging.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/LogLines.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

// An output stream does not create missing folders, so the parents are made first. Truncation lets
// a test overwrite a file it wrote earlier, and the stream closes on return, so the content can be
// read straight away.
void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// A resource root laid out like the game's assets, with a file beside it that no name may
// reach.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    std::random_device entropy;
    // Process id, counter and random number together keep test processes running side by side, and
    // tests in one process, out of each other's folders.
    outer_ = fs::temp_directory_path() / ("capy-res-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                                          "-" + std::to_string(entropy()));
    root_ = outer_ / "assets";
    // With the extension added, "../Secret" would lead exactly here if such a name were let
    // through.
    WriteText(outer_ / "Secret.json", "outside");
    WriteText(root_ / "ItemData.json", "[{\"id\":1}]");
    WriteText(root_ / "ShopData.txt", "[]");
    // The same name under two extensions, so the result shows which one was tried first.
    WriteText(root_ / "Both.json", "json");
    WriteText(root_ / "Both.txt", "txt");
    WriteText(root_ / "ChallengeData" / "SpaceModeData.json", "[{\"level\":1}]");
    // Written out of order on purpose. "10" and "2" tell text order from number order, and the
    // hidden and .txt files must drop out of an image listing.
    for (const char* name : {"b.png", "a.png", "c.jpg", "10.png", "2.png", ".hidden.png", "notes.txt"}) {
      WriteText(root_ / "IconShop" / name, name);
    }
    // A folder with an image extension: neither a listing nor PathOf may take it for a file.
    fs::create_directories(root_ / "IconShop" / "nested.png");
    Resources::SetRoot(root_);
  }

  // Prefabs and root are static and would leak into later tests, so both are reset before the
  // folder goes.
  void TearDown() override {
    Resources::ClearPrefabs();
    Resources::SetRoot("assets");
    // With an error code, a failed delete is reported there instead of throwing out of the
    // teardown.
    std::error_code ignored;
    fs::remove_all(outer_, ignored);
  }

  fs::path outer_;
  fs::path root_;
  LogLines log_;
};

TEST_F(ResourcesTest, TextIsFoundByNameAndBySubfolderPath) {
  EXPECT_EQ(Resources::LoadText("ItemData"), "[{\"id\":1}]");
  EXPECT_EQ(Resources::LoadText("ShopData"), "[]");
  EXPECT_EQ(Resources::LoadText("ChallengeData/SpaceModeData"), "[{\"level\":1}]");
  // Both.json and Both.txt exist; for texts .json is preferred.
  EXPECT_EQ(Resources::LoadText("Both"), "json");
  EXPECT_TRUE(log_.errors().empty());
}

TEST_F(ResourcesTest, MissingTextIsNulloptWithOneErrorLine) {
  EXPECT_EQ(Resources::LoadText("EventData"), std::nullopt);
  ASSERT_EQ(log_.errors().size(), 1u);
  EXPECT_NE(log_.errors()[0].find("EventData"), std::string::npos);
}

// The second load returns the old content although the file has changed, so it came from memory.
// Setting the root drops that memory, even when the path is the same as before.
TEST_F(ResourcesTest, TextIsReadOnceUntilTheRootChanges) {
  ASSERT_EQ(Resources::LoadText("ItemData"), "[{\"id\":1}]");
  WriteText(root_ / "ItemData.json", "changed");
  EXPECT_EQ(Resources::LoadText("ItemData"), "[{\"id\":1}]");

  Resources::SetRoot(root_);
  EXPECT_EQ(Resources::LoadText("ItemData"), "changed");
}

TEST_F(ResourcesTest, NamesThatLeaveTheRootAreRefused) {
  // The last two names would resolve to real files inside the root. They are refused for their
  // empty or "." segment, so the check is on the form of the name and not on where it ends up.
  for (const char* name : {"../Secret", "ChallengeData/../../Secret", "/etc/hostname", "..", "IconShop\\a",
                           "ChallengeData//SpaceModeData", "./ItemData"}) {
    log_.Clear();
    EXPECT_EQ(Resources::LoadText(name), std::nullopt) << name;
    EXPECT_EQ(Resources::PathOf(name, Resources::kTextExtensions), std::nullopt) << name;
    EXPECT_EQ(Resources::ListFolder(name), std::vector<std::string>{}) << name;
    // One line from each of the three calls above; clearing the log at the start of the round
    // keeps the count per name.
    EXPECT_EQ(log_.errors().size(), 3u) << name;
  }
}

TEST_F(ResourcesTest, FolderListingIsSortedFilteredAndWithoutExtensions) {
  // Names compare as text, so "10" comes before "2". The hidden file and the folder nested.png are
  // left out.
  EXPECT_EQ(Resources::ListFolder("IconShop", Resources::kImageExtensions),
            (std::vector<std::string>{"10", "2", "a", "b", "c"}));
  // A slash at the end names the same folder, and "c" is gone because it is a .jpg.
  EXPECT_EQ(Resources::ListFolder("IconShop/", {".png"}), (std::vector<std::string>{"10", "2", "a", "b"}));
  EXPECT_EQ(Resources::ListFolder("IconShop", {".txt"}), (std::vector<std::string>{"notes"}));
  EXPECT_TRUE(log_.errors().empty());
}

TEST_F(ResourcesTest, MissingFolderListsNothingWithOneErrorLine) {
  EXPECT_TRUE(Resources::ListFolder("flag", Resources::kImageExtensions).empty());
  EXPECT_EQ(log_.errors().size(), 1u);
}

TEST_F(ResourcesTest, PathOfTakesTheFirstExtensionThatExists) {
  EXPECT_EQ(Resources::PathOf("IconShop/c", Resources::kImageExtensions), root_ / "IconShop" / "c.jpg");
  // The caller's order decides: .txt is listed first and wins here, while LoadText prefers .json
  // for the same name.
  EXPECT_EQ(Resources::PathOf("Both", {".txt", ".json"}), root_ / "Both.txt");
  // With no extensions given, the name is taken as it stands, extension included.
  EXPECT_EQ(Resources::PathOf("IconShop/a.png", {}), root_ / "IconShop" / "a.png");
  EXPECT_EQ(Resources::PathOf("IconShop/nested", {".png"}), std::nullopt);
  EXPECT_EQ(Resources::PathOf("IconShop/missing", Resources::kImageExtensions), std::nullopt);
  // Unlike LoadText, PathOf reports a miss through its result alone and logs nothing.
  EXPECT_TRUE(log_.errors().empty());
}

// The build function does nothing because these tests look at names and order, and no object is
// made from the prefab.
engine::PrefabPtr NamedPrefab(const std::string& name) {
  return std::make_shared<const engine::Prefab>(engine::Prefab{name, [](engine::GameObject&) {}});
}

TEST_F(ResourcesTest, PrefabFoldersKeepRegistrationOrder) {
  Resources::RegisterPrefab("Effects", NamedPrefab("Splash"));
  Resources::RegisterPrefab("Blocks", NamedPrefab("Tofu"));
  // "Effects/" and "Effects" are one folder, so Dust lands behind Splash. That is registration
  // order, as sorting would put Dust first.
  Resources::RegisterPrefab("Effects/", NamedPrefab("Dust"));
  Resources::RegisterPrefab("Effects", nullptr);

  std::vector<std::string> names;
  for (const engine::PrefabPtr& prefab : Resources::LoadAllPrefabs("Effects")) names.push_back(prefab->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Splash", "Dust"}));
  EXPECT_EQ(Resources::LoadAllPrefabs("Blocks").size(), 1u);
  EXPECT_TRUE(Resources::LoadAllPrefabs("Nothing").empty());
  // The null registration adds no entry; together with the lookup of an unknown folder it accounts
  // for a single error line.
  EXPECT_EQ(log_.errors().size(), 1u);
}

}  // namespace

namespace {

// A second root, as the generated assets of the build are.
class ResourcesWithAddedRootTest : public ResourcesTest {
 protected:
  void SetUp() override {
    // The base setup has to come first, as it creates outer_ and sets the main root.
    ResourcesTest::SetUp();
    added_ = outer_ / "generated";
    WriteText(added_ / "Both.json", "generated");
    WriteText(added_ / "Generated.json", "only here");
    WriteText(added_ / "IconShop" / "z.png", "z");
    WriteText(added_ / "AudioClip" / "BGM.wav", "wav");
    Resources::AddRoot(added_);
    // Added twice on purpose: Roots() must still list it once.
    Resources::AddRoot(added_);
  }
  void TearDown() override {
    // Takes the added root out of the static list before its folder is deleted, so that later
    // tests do not search it.
    Resources::RemoveRoot(added_);
    ResourcesTest::TearDown();
  }

  fs::path added_;
};

TEST_F(ResourcesWithAddedRootTest, MainRootWinsAndAddedRootFillsIn) {
  EXPECT_EQ(Resources::Roots(), (std::vector<fs::path>{root_, added_}));
  EXPECT_EQ(Resources::LoadText("Both"), "json");
  EXPECT_EQ(Resources::LoadText("Generated"), "only here");
  EXPECT_EQ(Resources::PathOf("AudioClip/BGM", Resources::kSoundExtensions), added_ / "AudioClip" / "BGM.wav");
  EXPECT_TRUE(log_.errors().empty());
}

TEST_F(ResourcesWithAddedRootTest, FolderListingJoinsEveryRootThatHasIt) {
  EXPECT_EQ(Resources::ListFolder("IconShop", {".png"}), (std::vector<std::string>{"10", "2", "a", "b", "z"}));
  // AudioClip exists in the added root alone; its absence from the main root is no error.
  EXPECT_EQ(Resources::ListFolder("AudioClip", Resources::kSoundExtensions), std::vector<std::string>{"BGM"});
  EXPECT_TRUE(log_.errors().empty());
  EXPECT_TRUE(Resources::ListFolder("flag").empty());
  // A folder missing from both roots gives one line in total, not one per root.
  EXPECT_EQ(log_.errors().size(), 1u);
}

TEST_F(ResourcesWithAddedRootTest, RemovedRootIsNoLongerSearched) {
  // The teardown removes this root a second time, so removing one that is no longer listed must be
  // harmless.
  Resources::RemoveRoot(added_);
  EXPECT_EQ(Resources::Roots(), std::vector<fs::path>{root_});
  EXPECT_EQ(Resources::PathOf("Generated", Resources::kTextExtensions), std::nullopt);
}

}  // namespace
