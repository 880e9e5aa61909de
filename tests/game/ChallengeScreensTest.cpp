/*
 * Drives the challenge menus in the real "Gameplay" scene, from the mode selector through a mode's
 * path of levels to the start of a run and back. Tests set progress in the player's record, call
 * the panels' handlers or click their buttons, and step frames so the change takes effect before
 * they look. `data->challengeType` ties the screens to the run: choosing a mode sets it, closing
 * the path clears it to 0, and a reloaded scene reads it to decide what to show. Further tests
 * check the milestone rewards against the item catalogue and the button that starts a level
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "common/GameAssets.h"
#include "common/TestDataFolder.h"
#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FigureDescription.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/WallClock.h"
#include "modes/ChallengeButton.h"
#include "modes/ChallengeModes.h"
#include "modes/ChallengePanel.h"
#include "modes/SelectChallengePanel.h"
#include "run/Block.h"
#include "run/GameController.h"
#include "scenes/Scenes.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

namespace {

// A fixed frame length makes a number of steps mean the same span of game time on any machine.
constexpr double kFrame = 1.0 / 60.0;

// The whole "Gameplay" scene on a first-launch record, with the panels showing at once.
class ChallengeScreensTest : public ::testing::Test {
 protected:
  // Order matters here: the data folder, the assets, silent audio and the pinned clock are in
  // place before the scene loads, so loading already sees them. The frames stepped afterwards let
  // the scene settle before its singletons are read.
  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-challenge-screens");
    UseGameAssets();
    engine::Audio::OpenSilent();
    engine_ = std::make_unique<engine::Engine>();
    RegisterScenes();
    engine::WallClock::Pin(*engine::WallClock::ParseIso("2026-06-15T10:00:00"));
    ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
    Step(3);
    data = DataManager::Instance();
    ui = UIController::Instance();
    // A static_cast checks nothing at run time, so this relies on the scene putting panels of
    // these types in the two fields.
    selector = static_cast<SelectChallengePanel*>(ui->selectChallengePanel.get());
    path = static_cast<ChallengePanel*>(ui->challengePanel.get());
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(path, nullptr);
    selector->showAnim = false;
    path->showAnim = false;
  }

  // The engine goes first, while the clock, input, audio and data folder it ran with still exist.
  // Those are shared by the whole process and would otherwise carry over into the next test.
  void TearDown() override {
    engine_.reset();
    engine::WallClock::Unpin();
    engine::Input::Reset();
    engine::Audio::Close();
    engine::Resources::RemoveRoot(CAPY_BINARY_DIR "/generated/assets");
    CloseTestDataFolder(folder_);
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }
  // The scene loaded again, as after a run; the data manager lives on.
  void ReloadScene() {
    // Loading builds new panels, so the pointers to the old ones must be fetched again and the
    // animations switched off again. `data` stays valid.
    ASSERT_TRUE(engine_->LoadSceneNow("Gameplay"));
    Step(3);
    ui = UIController::Instance();
    selector = static_cast<SelectChallengePanel*>(ui->selectChallengePanel.get());
    path = static_cast<ChallengePanel*>(ui->challengePanel.get());
    selector->showAnim = false;
    path->showAnim = false;
  }
  // Rounds to the nearest frame, so 1.2 s gives 72 frames even if the division comes out slightly
  // under 72.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  int Marks() const {
    int marks = 0;
    for (const auto& mark : path->collectedRewards) marks += mark->activeSelf() ? 1 : 0;
    return marks;
  }
  // The path scrolls by moving its holder, so this x tells which step is centred; tests compare it
  // with PathX.
  float HolderX() const { return path->holder->transform().rect.anchoredPosition.x; }

  DataManager* data = nullptr;
  UIController* ui = nullptr;
  SelectChallengePanel* selector = nullptr;
  ChallengePanel* path = nullptr;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(ChallengeScreensTest, ANewPlayerSeesLevelOneCurrentInEveryModeWithNoMarksAndNoHop) {
  for (int type = 1; type <= challenge_modes::kModeCount; ++type) {
    selector->Show();
    Step(1);
    // Opening a path hides the selector and stores the mode; closing it undoes both and empties
    // the step list. That lets the loop go through the modes in one scene, each starting from a
    // clean path.
    selector->ShowChallengePanel(type);
    Step(1);
    EXPECT_TRUE(path->IsShowing()) << "mode " << type;
    EXPECT_FALSE(selector->IsShowing());
    EXPECT_EQ(data->challengeType, type);
    EXPECT_EQ(path->id, 1);
    EXPECT_EQ(path->steps.size(), 12u);
    EXPECT_EQ(Marks(), 0);
    EXPECT_FALSE(path->cover->activeSelf());
    EXPECT_FLOAT_EQ(HolderX(), path->PathX(12, 1));
    engine::Transform& second = path->steps[1]->transform();
    EXPECT_TRUE(second.isRect) << "a step is laid out on the canvas";
    // The second step's centre lies one whole step, one gap and half a step from the left edge:
    // 1.5 step sizes plus the gap.
    EXPECT_FLOAT_EQ(second.rect.anchoredPosition.x, path->stepSize * 1.5f + ChallengePanel::kStepGap);
    EXPECT_EQ(path->steps[1]->GetComponentInChildren<engine::Text>()->text, "Lv. 2");
    EXPECT_EQ(path->title->text, challenge_modes::TitleOf(type));
    path->OnBtnCloseClicked();
    Step(1);
    EXPECT_TRUE(selector->IsShowing());
    EXPECT_EQ(data->challengeType, 0) << "closing the path clears the chosen mode";
    EXPECT_TRUE(path->steps.empty());
  }
}

TEST_F(ChallengeScreensTest, AModeDressesTheRunInItsLookAndClosingTheSelectorPutsThePlayersBack) {
  GameController* controller = GameController::Instance.get();
  const std::string theme = data->playerData.THEME;
  const std::string skin = data->playerData.TOFU_SKIN;
  selector->Show();
  Step(1);
  selector->ShowChallengePanel(4);
  Step(1);
  // Modes count from 1 and backgrounds from 0, so mode 4 uses bgs[3].
  EXPECT_EQ(controller->slideBackground->sprite.name(), selector->bgs[3].name());
  EXPECT_EQ(controller->blocks.back()->anim->skinName(), "tofu_22");
  EXPECT_EQ(data->playerData.TOFU_SKIN, skin) << "the mode's skin is not the player's choice";
  path->OnBtnCloseClicked();
  Step(1);
  selector->OnBtnCloseClicked();
  Step(1);
  EXPECT_TRUE(ui->homeScreenPanel->IsShowing());
  // The tower wears the player's own skin again, which works because the mode dressed the blocks
  // without writing to the record.
  EXPECT_EQ(controller->blocks.back()->anim->skinName(), skin);
  EXPECT_EQ(data->playerData.THEME, theme);
  EXPECT_NE(controller->slideBackground->sprite.name(), selector->bgs[3].name());
}

TEST_F(ChallengeScreensTest, ThePathCentresTheCurrentStepAndHopsOnlyAfterAWinBeforeTheLastLevel) {
  struct Case {
    int progress;
    bool won;
    int current;
    bool hop;
    int marks;
  };
  const Case cases[] = {
      {4, true, 4, true, 1},     // level 3 won: the hop and the first milestone
      {4, false, 4, false, 1},   // back on the path later: no hop again
      {12, true, 12, false, 3},  // the next-to-last won: the last is current, no hop
      {13, true, 12, false, 4},  // all won: the last level stays current
  };
  // Progress is the next level to play, so the current step is the progress capped at 12: 4 gives
  // 4, while 12 and 13 both give 12. Marks count milestones already passed: progress 12 has three
  // behind it and 13 has four.
  for (const Case& c : cases) {
    data->playerData.unlockedCrowLevel = c.progress;
    data->completedCrow = c.won;
    selector->ShowChallengePanel(2);
    Step(1);
    EXPECT_EQ(path->id, c.current) << "progress " << c.progress;
    EXPECT_EQ(path->cover->activeSelf(), c.hop) << "progress " << c.progress;
    EXPECT_EQ(Marks(), c.marks) << "progress " << c.progress;
    EXPECT_FALSE(data->completedCrow) << "the hop is shown once";
    // With a hop the path starts centred on the step just won and moves on: progress 4 starts at
    // PathX(12, 3) and reaches PathX(12, 4) within 1.2 s. Without one it is at its final place
    // from the first frame.
    EXPECT_FLOAT_EQ(HolderX(), path->PathX(12, c.current - (c.hop ? 1 : 0))) << "progress " << c.progress;
    StepSeconds(1.2);
    EXPECT_FALSE(path->cover->activeSelf()) << "progress " << c.progress;
    EXPECT_NEAR(HolderX(), path->PathX(12, c.current), 1e-3f) << "progress " << c.progress;
    path->OnBtnCloseClicked();
    Step(1);
  }
}

TEST_F(ChallengeScreensTest, MilestoneLevelsAwardTheModesItemsAndTheLastOneOnlyOnce) {
  struct Case {
    int level;
    int progress;
    const char* item;
  };
  // Levels 4 and 1 are no milestones. Level 12 with progress 13 has been won before, so playing it
  // again gives nothing. An empty optional is compared as an empty name.
  const Case cases[] = {{3, 3, "tofu_20"}, {5, 5, "315"}, {10, 10, "cat_27"}, {4, 4, ""}, {1, 1, ""}, {12, 13, ""}};
  for (const Case& c : cases) {
    data->playerData.unlockedCrowLevel = c.progress;
    std::optional<ItemData> reward = challenge_modes::MilestoneReward(*data, 2, c.level);
    EXPECT_EQ(reward ? reward->name : std::string(), c.item) << "level " << c.level;
  }
  data->playerData.unlockedSpaceLevel = 3;
  EXPECT_EQ(challenge_modes::MilestoneReward(*data, 1, 3)->name, "tofu_19");
}

// Each milestone of each mode hands out an item of its own that works for real: the path and
// the shop show its icon, an accessory is drawn on the capybara, a theme has its run
// background and fountain. And every item the shop says challenges unlock is one of them.
TEST_F(ChallengeScreensTest, EveryMilestoneOfEveryModeAwardsACompleteItemOfItsOwn) {
  // Compares the last part of the sprite's path, since its name may include folders, and also
  // wants the picture loaded, so a mere entry in the list is not enough.
  auto pictured = [](const std::vector<engine::Sprite>& pictures, const std::string& name) {
    return std::any_of(pictures.begin(), pictures.end(), [&](const engine::Sprite& picture) {
      return picture.loaded() && std::filesystem::path(picture.name()).filename() == name;
    });
  };
  engine::FigureDescription accessories = engine::FigureDescription::Load("accessory");
  std::set<int> awarded;
  for (int type = 1; type <= challenge_modes::kModeCount; ++type) {
    for (std::size_t k = 0; k < std::size(challenge_modes::kMilestoneLevels); ++k) {
      int level = challenge_modes::kMilestoneLevels[k];
      // ProgressOf returns a reference into the record, so this assignment makes `level` the
      // mode's current level, the state in which its milestone is awarded.
      challenge_modes::ProgressOf(*data, type) = level;
      std::optional<ItemData> item = challenge_modes::MilestoneReward(*data, type, level);
      ASSERT_TRUE(item) << "mode " << type << " level " << level;
      std::string what = "mode " + std::to_string(type) + " level " + std::to_string(level) + ": " + item->name;
      EXPECT_EQ(item->type, challenge_modes::kMilestoneItems[k]) << what;
      // `insert` reports false in `second` when the id is already in the set, which catches one
      // item given for two milestones, also across modes.
      EXPECT_TRUE(awarded.insert(item->id).second) << what << " is awarded twice";
      EXPECT_FALSE(item->displayname.empty()) << what;
      EXPECT_TRUE(pictured(data->itemsImg, item->name)) << what << " has no shop icon";
      if (item->type == ItemType::AccessorySkin) {
        EXPECT_TRUE(accessories.HasSkin(item->name)) << what << " is not drawn on the capybara";
      }
      if (item->type == ItemType::Theme) {
        EXPECT_TRUE(pictured(data->themeImg, item->name)) << what << " has no run background";
        EXPECT_TRUE(pictured(data->fountains, item->name)) << what << " has no fountain";
      }
    }
    // Back to level 1, so the path is opened as a new player sees it, with its reward icons still
    // to be won.
    challenge_modes::ProgressOf(*data, type) = 1;
    selector->ShowChallengePanel(type);
    Step(1);
    for (const auto& icon : path->rewardIcons) EXPECT_TRUE(icon->sprite.loaded()) << "mode " << type;
    path->OnBtnCloseClicked();
    Step(1);
  }
  // The check in the other direction: `awarded` now holds the items of all modes, so an item
  // marked as a challenge unlock but missing from it could not be won.
  for (const ItemData& item : data->itemDatas) {
    if (item.unlocktype != ItemUnlockType::Challenge) continue;
    EXPECT_TRUE(awarded.count(item.id)) << item.name << " is shown as won in challenges, but no milestone awards it";
  }
}

// The scene comes back after a challenge run with the mode still chosen, and the run
// controller takes it then; a run the player starts from the home screen after leaving the
// path is a classic one all the same, with its score and its blocks.
TEST_F(ChallengeScreensTest, ARunStartedAtHomeAfterLeavingThePathIsAClassicOne) {
  // Set before the reload because the new scene reads it while starting; that is why the path
  // shows without a click.
  data->challengeType = 3;
  ReloadScene();
  ASSERT_TRUE(path->IsShowing());
  path->OnBtnCloseClicked();
  Step(2);
  selector->closeButton->Click();
  StepSeconds(0.6);
  ASSERT_TRUE(ui->homeScreenPanel->IsShowing());
  GameController* controller = GameController::Instance.get();
  // Counted before the start, so that any growth comes from the run's own first block.
  std::size_t tower = controller->blocks.size();
  ui->homeScreenPanel->startBtn->Click();
  StepSeconds(controller->delayStart + 0.5);
  EXPECT_EQ(controller->challengeType, 0);
  EXPECT_FALSE(controller->challengeData);
  EXPECT_TRUE(controller->scoreText->gameObject()->activeSelf());
  EXPECT_GT(controller->blocks.size(), tower) << "the first block slides in";
}

TEST_F(ChallengeScreensTest, StartingTheCurrentMilestoneLevelCarriesItsReward) {
  // Progress 3 makes level 3 current, and it is a milestone, so the start button passes the reward
  // on to the controller along with the level.
  data->playerData.unlockedCrowLevel = 3;
  selector->ShowChallengePanel(2);
  Step(1);
  path->OnStartClicked();
  StepSeconds(1.2);
  GameController* controller = GameController::Instance.get();
  EXPECT_TRUE(controller->started);
  EXPECT_EQ(controller->challengeType, 2);
  ASSERT_TRUE(controller->challengeData);
  EXPECT_EQ(controller->challengeData->id, 3);
  ASSERT_TRUE(controller->skinReward);
  EXPECT_EQ(controller->skinReward->name, "tofu_20");
}

TEST_F(ChallengeScreensTest, ALevelTheCatalogueLacksLeadsBackToThePath) {
  selector->ShowChallengePanel(4);
  Step(1);
  // The path has 12 steps, so 99 is a level the mode lacks. The failed start must bring the path
  // back with its mode kept, because the second try types a valid level into the same panel.
  path->input->SetText("99");
  path->OnCustomStartClicked();
  StepSeconds(1.2);
  EXPECT_FALSE(GameController::Instance->started);
  EXPECT_TRUE(path->IsShowing());
  EXPECT_EQ(path->type, 4);
  path->input->SetText("2");
  path->OnCustomStartClicked();
  StepSeconds(1.2);
  EXPECT_TRUE(GameController::Instance->started);
  EXPECT_EQ(GameController::Instance->challengeData->id, 2);
  EXPECT_FALSE(GameController::Instance->skinReward) << "a typed level carries no reward";
}

TEST_F(ChallengeScreensTest, TheDirectStartButtonOpensAtTheChallengeScoreAndSaysWhyBefore) {
  engine::GameObject* object = engine::GameObject::Create("ChallengeButton");
  auto* button = object->AddComponent<engine::Button>();
  engine::GameObject* hintObject = engine::GameObject::Create("Hint", object);
  auto* hint = hintObject->AddComponent<engine::Text>();
  auto* start = object->AddComponent<ChallengeButton>();
  start->button = button;
  start->hint = hint;
  start->type = 3;
  start->id = 40;
  data->playerData.highScore = HomeScreenPanel::kChallengeUnlockScore - 1;
  // Switching the object off and on makes the button check the score again. It is needed here
  // because the fields and the score were set after the component was added, and again below after
  // the score changes.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FALSE(button->interactable);
  EXPECT_TRUE(hintObject->activeSelf());
  EXPECT_NE(hint->text.find("50"), std::string::npos) << hint->text;
  start->OnClick();
  EXPECT_FALSE(GameController::Instance->started);

  data->playerData.highScore = HomeScreenPanel::kChallengeUnlockScore;
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_TRUE(button->interactable);
  EXPECT_FALSE(hintObject->activeSelf());
  // The score now suffices but level 40 does not exist, so the refusal has to leave the home
  // screen open. Changing the id to 1 then starts the run from there.
  start->OnClick();
  EXPECT_FALSE(GameController::Instance->started) << "level 40 is refused";
  EXPECT_TRUE(ui->homeScreenPanel->IsShowing());
  start->id = 1;
  start->OnClick();
  EXPECT_TRUE(GameController::Instance->started);
  EXPECT_EQ(data->challengeType, 3);
}

}  // namespace
