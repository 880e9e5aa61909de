/*
 * Drives the profile popup through its text field and buttons and checks which nicknames it takes
 * and when they are saved. Each test opens the popup over a new data folder, so it starts from the
 * default nickname. A press on OK has to change both the player record in memory and the stored
 * copy, while closing leaves the record as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/GameAssets.h"
#include "common/TestDataFolder.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/KeyValueStore.h"
#include "engine/Resources.h"
#include "engine/UIBuild.h"
#include "scenes/RankingInterface.h"
#include "ui/ProfilePopup.h"
#include "ui/UIController.h"

namespace {

// The profile popup as the scene builds it, over a data manager on a fresh record.
class ProfilePopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-profile");
    UseGameAssets();
    engine::Audio::OpenSilent();
    engine_ = std::make_unique<engine::Engine>();
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    auto* controller = engine::ui::CreateCanvas("UIController", 0)->AddComponent<UIController>();
    BuildProfilePopup(*controller, engine::ui::CreateCanvas("PopupCanvas", 10));
    popup = controller->profilePopup.get();
    engine_->Step(1.0 / 60.0);
    popup->Show();
    engine_->Step(1.0 / 60.0);
  }

  // The engine goes first, while the audio, assets and folder it was started over are still there.
  void TearDown() override {
    engine_.reset();
    engine::Audio::Close();
    engine::Resources::RemoveRoot(CAPY_BINARY_DIR "/generated/assets");
    CloseTestDataFolder(folder_);
  }

  // Reads the record back from the key-value store, so a match proves it was saved and not only
  // changed in memory.
  std::string StoredNickname() {
    return ReadPlayerData(engine::KeyValueStore::GetString(DataManager::kPlayerDataKey)).data.nickname;
  }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
  DataManager* data = nullptr;
  ProfilePopup* popup = nullptr;
};

TEST_F(ProfilePopupTest, OkIsOfferedOnlyForThreeToEighteenPrintableCharacters) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // The lengths sit on both sides of each limit: 2 and 19 characters are refused, 3 and 18 taken.
  // The last five texts are long enough and fail on their content: a tab, a line break, the delete
  // character, the control character U+0085 and bytes that are not UTF-8.
  for (const Case& c :
       {Case{"ab", false}, Case{"abc", true}, Case{"123456789012345678", true}, Case{"1234567890123456789", false},
        Case{"", false}, Case{"Ñañ", true}, Case{"水豚水豚水豚水豚水豚水豚水豚水豚水豚水", false},
        Case{"tab\there", false}, Case{"new\nline", false}, Case{"del\x7f", false}, Case{"c1\xc2\x85x", false},
        Case{"bad\xff\xfe", false}}) {
    popup->nicknameField->SetText(c.text);
    EXPECT_EQ(popup->okBtn->interactable, c.accepted) << c.text;
    EXPECT_EQ(ProfilePopup::IsValidNickname(c.text), c.accepted) << c.text;
  }
}

TEST_F(ProfilePopupTest, OkSavesTheNicknameAndCloseLeavesTheOldOne) {
  EXPECT_EQ(popup->nicknameField->text(), "Capybara");
  EXPECT_TRUE(popup->okBtn->interactable);

  popup->nicknameField->SetText("Tofu Tower");
  popup->closeBtn->onClick.Invoke();
  EXPECT_EQ(data->playerData.nickname, "Capybara");

  popup->Show();
  EXPECT_EQ(popup->nicknameField->text(), "Capybara") << "the field shows the kept nickname again";
  popup->nicknameField->SetText("Tofu Tower");
  popup->okBtn->onClick.Invoke();
  EXPECT_EQ(data->playerData.nickname, "Tofu Tower");
  EXPECT_EQ(StoredNickname(), "Tofu Tower");
  for (int frame = 0; frame < 60; ++frame) engine_->Step(1.0 / 60.0);
  EXPECT_FALSE(popup->IsShowing());

  popup->Show();
  popup->nicknameField->SetText("no");
  // Called directly because two characters leave the button disabled; the handler has to check the
  // text itself.
  popup->OnBtnOkClicked();
  EXPECT_EQ(data->playerData.nickname, "Tofu Tower") << "a refused nickname is not kept";
}

}  // namespace
