/*
 * Drives the event popup frame by frame and checks what its rows show, what a claim pays and when
 * the badge on the home screen's event button is lit. A fixture test calls Build with a moment in
 * time and a list of goals, records progress in the player data, opens the panel, lets frames pass
 * and reads the rows. Build has to come first, because it pins the clock and fills the pointers
 * that the helpers use. Gold claims are followed into the player data and the top bar, skin claims
 * into the recording reward panel. The countdown wording is tested without the fixture, as a plain
 * function of seconds.
 */
#include <gtest/gtest.h>

#include "common/LogLines.h"
#include "common/TestDataFolder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SimulatedAds.h"
#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/RectLayout.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "engine/WallClock.h"
#include "modes/EventPanel.h"
#include "modes/EventUI.h"
#include "scenes/EventInterface.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/RewardPanel.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

namespace {

// Remembers the items it was asked to offer.
class RecordingRewardPanel : public RewardPanel {
  ENGINE_COMPONENT(RecordingRewardPanel, RewardPanel)

 public:
  using RewardPanel::Show;
  // Keeps the id and does not call the base, so a claim opens nothing here. The using line above
  // it keeps any other Show overloads of the base callable, which this override would otherwise
  // hide.
  void Show(const ItemData& itemData) override { offered.push_back(itemData.id); }
  std::vector<int> offered;
};

// 2026-12-25 12:00 UTC: Halloween is on. 2026-09-30 12:00 UTC: no season is.
constexpr std::int64_t kChristmasDay = 1798200000;
constexpr std::int64_t kLastOfSeptember = 1790769600;

// The game's event screen, built by its own builder, over a home screen with the event badge,
// the top bar's gold label and a reward panel that only records; the wall clock pinned
// before the data manager fixes the season windows.
class EventPanelTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // The random seed is fixed so that runs repeat. The engine and the ads are made last, on top of
  // the folder, the resource roots and the silent audio, and TearDown takes them away first.
  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-event");
    engine::Resources::SetRoot(CAPY_ASSET_DIR);
    engine::Resources::AddRoot(CAPY_BINARY_DIR "/generated/assets");
    engine::Audio::OpenSilent();
    engine::Random::Seed(3);
    engine_ = std::make_unique<engine::Engine>();
    adSim_ = std::make_unique<SimulatedAds>();
  }

  // Destroys the ads and then the engine before the rest is undone, with the data folder closed
  // last. The pin on the wall clock is set through a static call and would carry over into later
  // tests in the same process if it were not lifted here.
  void TearDown() override {
    adSim_.reset();
    engine_.reset();
    engine::WallClock::Unpin();
    engine::Input::Reset();
    engine::Audio::Close();
    CloseTestDataFolder(folder_);
  }

  void Build(std::int64_t now, std::vector<HalloweenEventData> goals) {
    engine::WallClock::Pin(std::chrono::system_clock::time_point(std::chrono::seconds(now)));
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine::DontDestroyOnLoad(data->gameObject());
    data->playerData.halloweenEventList = std::move(goals);
    // The order matters: SetBest writes to index 1 and relies on the HighScore entry being there.
    // Both start at 0, so a goal is unreached until the test records progress.
    data->playerData.playerEventDatas = {PlayerEventData{EventType::TotalScore, 0},
                                         PlayerEventData{EventType::HighScore, 0}};
    engine::Engine& engine = engine::Engine::Current();
    engine.BeginBuild();
    engine::GameObject* layer = engine::ui::CreateCanvas("MainCanvas", 5);
    ui = layer->AddComponent<UIController>();
    engine::GameObject* screen = engine::ui::CreateStretched("HomeScreenPanel", layer);
    screen->SetActive(false);
    home = screen->AddComponent<HomeScreenPanel>();
    engine::GameObject* badged = engine::ui::CreateUIObject("eventBtn", screen);
    engine::ui::AddImage(badged);
    engine::ui::CreateUIObject("Badge", badged);
    home->eventBtn = badged->AddComponent<NotifiBtn>();
    ui->homeScreenPanel = home;
    engine::GameObject* bar = engine::ui::CreateUIObject("TopbarPanel", layer);
    ui->topbarPanel = bar->AddComponent<TopbarPanel>();
    ui->topbarPanel->goldTxt = engine::ui::CreateText("goldTxt", bar, {}, {200.0f, 80.0f}, "0", 40.0f);
    engine::GameObject* popups = engine::ui::CreateCanvas("PopupCanvas", 10);
    BuildEventPanel(*ui, popups);
    engine::GameObject* reward = engine::ui::CreateUIObject("RewardPanel", popups);
    reward->SetActive(false);
    rewardPanel = reward->AddComponent<RecordingRewardPanel>();
    ui->rewardPanel = rewardPanel;
    engine.EndBuild();
    // BuildEventPanel is handed just ui and the popup canvas, so the panel it made is fetched back
    // through ui.
    panel = static_cast<EventPanel*>(ui->eventPanel.get());
    // Two frames run before the log is emptied, so the error lines a test reads later come from
    // its own steps and not from building the screen.
    Step(2);
    log.Clear();
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame count: 1.2 seconds is 72 frames, and a quotient that
  // lands just under 72 is not cut down to 71.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  // Writes the stored best directly, without TrackGameEvent. Valid once Build has filled the list.
  void SetBest(int best) { data->playerData.playerEventDatas[1].value = best; }

  EventUI& Row(std::size_t index) { return *panel->events.at(index); }
  // A missing label reads as an empty string, so a comparison with the expected words fails with a
  // message instead of crashing on a null reference.
  static std::string Text(const engine::Ref<engine::Text>& label) { return label ? label->text : std::string(); }
  // Null counts as not shown, here and in the overload below, so a check that something is hidden
  // holds for a missing object too.
  static bool Shown(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }
  static bool Shown(const engine::GameObject* object) { return object && object->activeSelf(); }
  bool Badge() const { return home->eventBtn->IsOnNotifiIcon(); }

  // The reward number means gold for Coin and an item id for the skin types, and it is stored as a
  // list of one.
  static HalloweenEventData Goal(int id, EventType type, int value, RewardType rewardType, int reward) {
    HalloweenEventData goal;
    goal.id = id;
    goal.type = type;
    goal.value = value;
    goal.rewardType = rewardType;
    goal.reward = {reward};
    return goal;
  }

  DataManager* data = nullptr;
  UIController* ui = nullptr;
  HomeScreenPanel* home = nullptr;
  EventPanel* panel = nullptr;
  RecordingRewardPanel* rewardPanel = nullptr;
  LogLines log;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<SimulatedAds> adSim_;
};

TEST_F(EventPanelTest, AHighScoreGoalShowsItsProgressUntilReachedThenTheClaimAndTheBadge) {
  Build(kChristmasDay, {Goal(7, EventType::HighScore, 500, RewardType::Coin, 50)});
  // One point short of the goal, the last value at which the row must still offer the go button
  // and not the claim.
  SetBest(499);
  panel->Show();
  Step(1);
  ASSERT_EQ(panel->events.size(), 1u);
  EXPECT_EQ(Text(Row(0).detailTxt), "Reach 500 scores in one run.");
  EXPECT_EQ(Text(Row(0).fillAmountTxt), "499/500");
  EXPECT_FLOAT_EQ(Row(0).processBar->fillAmount, 499.0f / 500.0f);
  EXPECT_TRUE(Shown(Row(0).goBtn.get()));
  EXPECT_FALSE(Shown(Row(0).claimBtn.get()));

  // The run scores 600 against a goal of 500, yet the row has to read 500/500 with a full bar: the
  // progress shown is capped at the goal. The panel is not reopened, so the 1.2 seconds must be
  // enough for its own refresh.
  data->TrackGameEvent(EventType::HighScore, 600);
  StepSeconds(1.2);
  EXPECT_EQ(Text(Row(0).fillAmountTxt), "500/500") << "the open panel refreshes itself";
  EXPECT_FLOAT_EQ(Row(0).processBar->fillAmount, 1.0f);
  EXPECT_TRUE(Shown(Row(0).claimBtn.get()));
  EXPECT_FALSE(Shown(Row(0).goBtn.get()));
  EXPECT_FALSE(Badge());
  panel->Hide();
  EXPECT_TRUE(Badge()) << "a reached, unclaimed goal puts the dot on the event button";
}

TEST_F(EventPanelTest, AGoldGoalPaysOnceHoweverLongThePanelWasOpenAndHoweverOftenItIsPressed) {
  Build(kChristmasDay, {Goal(2, EventType::TotalScore, 30, RewardType::Coin, 80)});
  data->playerData.gold = 15;
  data->TrackGameEvent(EventType::TotalScore, 40);
  panel->Show();
  StepSeconds(30.0);
  Row(0).claimBtn->Click();
  // Calls the handler directly after the click, as a second press would. The payment must be
  // refused by the claim itself, not merely by the button being hidden: 15 + 80 gives 95, and a
  // double payment would give 175.
  Row(0).OnBtnClaimClicked(data->playerData.halloweenEventList[0]);
  EXPECT_EQ(data->Gold(), 95) << "the gold is the player's at the claim, not when the coins land";
  StepSeconds(5.0);
  EXPECT_EQ(data->Gold(), 95);
  EXPECT_EQ(data->playerData.eventIdHasClaim, (std::vector<int>{2}));
  EXPECT_EQ(Text(ui->topbarPanel->goldTxt), "95");
  EXPECT_TRUE(Shown(Row(0).checkIcon.get()));
  EXPECT_FALSE(Shown(Row(0).claimBtn.get()));
  panel->Hide();
  EXPECT_FALSE(Badge());
}

// The top bar lies under the popup's layer: coins flying to its own gold label would be hidden
// by the popup all the way.
TEST_F(EventPanelTest, ClaimedGoldFliesAboveThePopupOntoTheTopBarsCounter) {
  Build(kChristmasDay, {Goal(2, EventType::TotalScore, 30, RewardType::Coin, 80)});
  // A bare 80 by 80 image stands for the coin, so the flight can be counted without loading a real
  // prefab.
  ui->goldPrefab = std::make_shared<engine::Prefab>(engine::Prefab{"Coin", [](engine::GameObject& root) {
                                                                     root.transform().isRect = true;
                                                                     root.transform().rect.sizeDelta = {80.0f, 80.0f};
                                                                     engine::ui::AddImage(&root);
                                                                   }});
  data->playerData.gold = 15;
  data->TrackGameEvent(EventType::TotalScore, 40);
  panel->Show();
  Step(1);
  Row(0).claimBtn->Click();
  Step(1);

  engine::GameObject* landing = panel->goldLanding.get();
  ASSERT_NE(landing, nullptr);
  int flying = 0;
  // Counts the active children, since landed coins may remain as inactive ones; the same count has
  // to be 0 after the flight.
  for (const auto& coin : landing->children()) flying += coin->activeSelf() ? 1 : 0;
  EXPECT_EQ(flying, EventUI::kGoldCoins);
  engine::GameObject* holder = panel->gameObject()->parent();
  ASSERT_EQ(landing->parent(), holder) << "on the popup's own layer";
  // Gives a child's position among its siblings. Later siblings are drawn over earlier ones, so a
  // larger index means nearer the viewer.
  auto index = [holder](const engine::GameObject* child) {
    const auto& children = holder->children();
    return std::find_if(children.begin(), children.end(), [child](const auto& c) { return c.get() == child; }) -
           children.begin();
  };
  EXPECT_GT(index(landing), index(panel->gameObject())) << "drawn after the popup, so over it";
  engine::Vec2 goal = engine::RectLayout::CanvasRect(*ui->topbarPanel->goldTxt->gameObject()).center();
  engine::Vec2 lands = engine::RectLayout::CanvasRect(*landing).center();
  // The landing spot and the gold label sit under different canvases, so their centres are
  // compared in canvas coordinates, within half a unit.
  EXPECT_NEAR(lands.x, goal.x, 0.5f);
  EXPECT_NEAR(lands.y, goal.y, 0.5f);

  StepSeconds(4.0);
  EXPECT_EQ(Text(ui->topbarPanel->goldTxt), "95") << "the counter counts up once the coins land";
  flying = 0;
  for (const auto& coin : landing->children()) flying += coin->activeSelf() ? 1 : 0;
  EXPECT_EQ(flying, 0);
}

TEST_F(EventPanelTest, SkinGoalsAreHandedToTheRewardPanelAndAMissingItemIsOneErrorLine) {
  // Both goals count the total score, so one tracked event of 10 reaches them together. Item 19 is
  // in the catalogue and 999999 is not.
  Build(kChristmasDay, {Goal(3, EventType::TotalScore, 10, RewardType::CatSkin, 19),
                        Goal(4, EventType::TotalScore, 10, RewardType::TofuSkin, 999999)});
  data->TrackGameEvent(EventType::TotalScore, 10);
  panel->Show();
  Step(1);
  EXPECT_FALSE(Row(1).rewardIcon->gameObject()->activeSelf()) << "no item, no picture";
  EXPECT_FALSE(Row(0).rewardName->gameObject()->activeSelf()) << "an item reward shows no gold amount";
  Row(0).claimBtn->Click();
  Row(1).claimBtn->Click();
  EXPECT_EQ(rewardPanel->offered, (std::vector<int>{19}));
  const std::vector<std::string> errors = log.errors();
  // The missing item is met when the row is drawn and again when it is claimed, but the log may
  // carry its line just once.
  EXPECT_EQ(
      std::count_if(errors.begin(), errors.end(),
                    [](const std::string& line) { return line == "Event reward item 999999 is not in the catalogue"; }),
      1);
}

TEST_F(EventPanelTest, OutsideEverySeasonThePanelShowsNoRowsAndTheEndedText) {
  Build(kLastOfSeptember, {});
  panel->Show();
  Step(1);
  EXPECT_FALSE(panel->halloween);
  EXPECT_FALSE(panel->christmas);
  EXPECT_EQ(Text(panel->countDownText), "Event has ended.");
  EXPECT_FALSE(Shown(panel->countDownText.get())) << "the countdown label stays hidden";
  EXPECT_FALSE(Shown(panel->eventTranform.get()));
  EXPECT_TRUE(Shown(panel->noEventTxt.get()));
  EXPECT_FALSE(Shown(panel->halloweenBanner.get()));
  panel->Hide();
  EXPECT_FALSE(Badge());
}

TEST_F(EventPanelTest, OnlyScoreGoalsAreListedAndAChangedListLeavesTheRowsWithWrongData) {
  HalloweenEventData odd = Goal(9, EventType::TotalScore, 10, RewardType::Coin, 1);
  // Turns a valid goal into one that is neither TotalScore nor HighScore. It sits between two good
  // goals, so skipping it has to move the third goal up to row 1.
  odd.type = static_cast<EventType>(5);
  Build(kChristmasDay, {Goal(1, EventType::TotalScore, 100, RewardType::Coin, 10), odd,
                        Goal(2, EventType::HighScore, 20, RewardType::Coin, 10)});
  panel->Show();
  Step(1);
  ASSERT_EQ(panel->events.size(), 2u);
  EXPECT_EQ(Row(1).id, 2);
  EXPECT_TRUE(Shown(panel->halloweenBanner.get()));
  EXPECT_TRUE(Shown(panel->eventTranform.get()));
  // The list grows behind the open panel's back. The refresh must report the mismatch and keep its
  // two rows rather than pair them with the wrong goals.
  data->playerData.halloweenEventList.push_back(Goal(3, EventType::HighScore, 40, RewardType::Coin, 10));
  StepSeconds(1.2);
  EXPECT_EQ(panel->events.size(), 2u);
  const std::vector<std::string> errors = log.errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "Wrong Data");
}

TEST(EventCountDown, RoundsUpToWholeMinutesAndGivesNoCountdownBeyondAYear) {
  struct Case {
    std::int64_t secondsLeft;
    const char* text;
  };
  // The cases sit on both sides of each limit. 61 seconds becomes 2 minutes, 3599 becomes 60
  // minutes and carries into 1h 0m, and 90001 becomes 1501 minutes, which is 1d 1h 1m. Exactly 365
  // days still has a countdown; one second more has none.
  for (const Case& c :
       {Case{59, "Event ends in: 0d 0h 1m"}, Case{60, "Event ends in: 0d 0h 1m"}, Case{61, "Event ends in: 0d 0h 2m"},
        Case{3599, "Event ends in: 0d 1h 0m"}, Case{86400 + 3600 + 1, "Event ends in: 1d 1h 1m"},
        Case{0, "Event ends in: 0d 0h 0m"}, Case{365 * 86400, "Event ends in: 365d 0h 0m"}, Case{365 * 86400 + 1, ""},
        Case{31556995200, ""}}) {
    EXPECT_EQ(EventPanel::FormatCountDown(c.secondsLeft), c.text) << c.secondsLeft;
  }
}

}  // namespace
