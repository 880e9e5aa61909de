/*
 * Runs the daily login gifts through the real popups, from a small catalogue and a login-day count
 * to the cells, bars, texts, gold and save entries that come out. The fixture keeps one engine,
 * one DataManager and one simulated ad network for a test, while BuildScene makes the screens on
 * two canvases and can run again once those are destroyed. Login days and claims have to be set
 * before BuildScene, because the daily check comes with the home screen's start. After that a test
 * moves time on with Step or StepSeconds and reads the result from the components.
 */
#include <gtest/gtest.h>

#include "common/GameAssets.h"
#include "common/TestDataFolder.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SimulatedAds.h"
#include "data/DataManager.h"
#include "data/ItemUnlocking.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "scenes/DailyInterface.h"
#include "ui/DailyReward.h"
#include "ui/DailyRewardPopup.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/RewardPanel.h"
#include "ui/StartUnlockDailyPopup.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

namespace {

using Status = SaveDataItem::ItemStatus;
namespace ui = engine::ui;

// Notes the gifts it is asked to offer; declining one is simply not taking it.
class OfferRecordingRewardPanel : public RewardPanel {
  ENGINE_COMPONENT(OfferRecordingRewardPanel, RewardPanel)

 public:
  using RewardPanel::Show;
  // Keeps the name and does not call the base, so a hand-over can be checked without a real offer
  // opening. The using line above keeps the other Show overloads visible, which this override
  // would hide by the rules of the language.
  void Show(const ItemData& itemData) override { offered.push_back(itemData.name); }
  std::vector<std::string> offered;
};

// The id alone picks the type: kGoldGiftId gives None, any other id a PlayerSkin. For gold, count
// is the number of coins paid; the skins in these tests just repeat a day number there.
ItemData Gift(int id, const std::string& name, int count, const std::string& shown, int day) {
  ItemType type = id == DailyReward::kGoldGiftId ? ItemType::None : ItemType::PlayerSkin;
  return ItemData{id, name, type, ItemUnlockType::DailyLogin, count, shown, day};
}

// Gold on days 1 and 3, skins on days 2 and 4, as the game's own catalogue alternates them.
std::vector<ItemData> SmallCatalogue() {
  // Both gold gifts share id 1, so an id does not identify a gift here. The day does, which is why
  // Cell searches by day.
  return {Gift(1, "gold", 50, "50 Gold", 1), Gift(10, "cat_10", 2, "Sailor", 2), Gift(1, "gold", 100, "100 Gold", 3),
          Gift(11, "cat_11", 4, "Ninja", 4)};
}

// The daily popups as the game builds them, on a scene with a screen manager, a top bar, a
// home screen with its daily badge, a coin template and a reward panel that only records;
// the game's ads over the simulated ad network.
class DailyRewardsTest : public ::testing::Test {
 protected:
  // A fixed step makes a number of frames cover the same game time on each run, 60 frames to the
  // second.
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-daily");
    UseGameAssets();
    engine::Audio::OpenSilent();
    engine_ = std::make_unique<engine::Engine>();
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    // The DataManager gets its first frame before the catalogue is set, so whatever it does at its
    // start cannot replace the test's gifts.
    Step(1);
    data->dailyGiftDatas = SmallCatalogue();
    adSim = std::make_unique<SimulatedAds>();
  }

  void TearDown() override {
    // Goes first, because a test may have installed an observer that writes into a local vector,
    // and that vector is gone once the test body has returned.
    engine::Log::SetObserver(nullptr);
    // The ads end before the engine, and the engine before input and audio, so components
    // destroyed with the engine still find both in place.
    adSim.reset();
    engine_.reset();
    engine::Input::Reset();
    engine::Audio::Close();
    engine::Resources::RemoveRoot(CAPY_BINARY_DIR "/generated/assets");
    // Comes last, so the folder still exists if something saves while it is being destroyed.
    CloseTestDataFolder(folder_);
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }
  // Rounds to the nearest frame: 0.5 s makes 30 frames and 3.8 s makes 228. Cutting the quotient
  // off without the added half could lose a frame when it falls just below a whole number.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  // The player has logged in on n days, and today is already counted.
  void LoggedInDays(int n) { data->playerData.dayLoginCount = n; }

  // Builds the scene; the home screen's start runs the daily-gift check, as in the game.
  void BuildScene() {
    engine::Engine::Current().BeginBuild();
    mainLayer = ui::CreateCanvas("MainCanvas", 5);
    // The controller has to exist before the builders run, since they write their panels into it.
    controller = mainLayer->AddComponent<UIController>();
    BuildTopbar();
    BuildHome();
    popupLayer = ui::CreateCanvas("PopupCanvas", 10);
    BuildDailyPopups(*controller, popupLayer);
    BuildRewardPanel();
    controller->goldPrefab =
        std::make_shared<engine::Prefab>(engine::Prefab{"Coin", [](engine::GameObject& root) {
                                                          root.transform().isRect = true;
                                                          root.transform().rect.sizeDelta = {80.0f, 80.0f};
                                                          ui::AddImage(&root);
                                                        }});
    engine::Engine::Current().EndBuild();
    // BuildDailyPopups has filled these two slots of the controller. The raw copies are good until
    // the layers are destroyed, and the next BuildScene renews them.
    list = controller->dailyRewardPopup.get();
    unlock = controller->startUnlockDailyPopup.get();
    // Gives the new components their start, in which the daily check may already open the unlock
    // popup. Tests therefore read unlock->IsShowing() straight after BuildScene.
    Step(2);
  }

  // What a scene reload does to these screens; the data manager survives it.
  void Reload() {
    // Destroyed objects get a frame to go away before the new layers are built, so that old and
    // new screens do not exist side by side. Until BuildScene is done, the pointers to the old
    // screens must not be used.
    engine::Destroy(mainLayer);
    engine::Destroy(popupLayer);
    Step(1);
    BuildScene();
  }

  // The player closes the rewarded ad on screen, watched to its reward when done.
  void AnswerRewarded(bool done) {
    // A failed ASSERT leaves this helper but not the calling test: CloseAd is skipped, the failure
    // is recorded and the test's next checks still run.
    ASSERT_TRUE(SimulatedAds::Covering()) << "no rewarded ad was asked for";
    adSim->CloseAd(done);
  }
  int RewardedAsks() const { return adSim->Asked(platform::AdFormat::Rewarded); }

  // The first cell with this day wins and empty references are stepped over. The result is null
  // when no cell has the day, so the list must have been shown before the lookup.
  DailyReward* Cell(int day) const {
    for (const engine::Ref<DailyReward>& cell : list->dailyRewards) {
      if (cell && cell->gift.day == day) return cell.get();
    }
    return nullptr;
  }

  // An empty reference counts as not shown. Only the object's own switch is read, so a hidden
  // parent goes unnoticed.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
  // The bar is switched through the parent of the fill image, so the image's own state would say
  // nothing about it.
  static bool BarShown(const DailyReward& cell) { return cell.processImg->gameObject()->parent()->activeSelf(); }
  bool DailyBadge() const { return home->dailyRewardBtn->IsOnNotifiIcon(); }
  // Null when the record has no entry for the id. Tests ask again for each check instead of
  // holding on to the pointer across a claim.
  const SaveDataItem* Entry(int id) { return ItemUnlocking::FindEntry(data->playerData, id); }

  // These pointers own nothing. The DataManager lives as long as the engine, the panels as long as
  // the layer they hang on.
  DataManager* data = nullptr;
  UIController* controller = nullptr;
  TopbarPanel* topbar = nullptr;
  HomeScreenPanel* home = nullptr;
  OfferRecordingRewardPanel* rewardPanel = nullptr;
  DailyRewardPopup* list = nullptr;
  StartUnlockDailyPopup* unlock = nullptr;
  engine::GameObject* mainLayer = nullptr;
  engine::GameObject* popupLayer = nullptr;
  std::unique_ptr<SimulatedAds> adSim;

 private:
  void BuildTopbar() {
    engine::GameObject* bar =
        ui::CreateUIObject("TopbarPanel", mainLayer, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -80.0f}, {0.0f, 160.0f});
    topbar = bar->AddComponent<TopbarPanel>();
    topbar->showAnim = false;
    // Keeps the bar out of the back key's way, so PressBack in the gold test is answered for the
    // popup.
    topbar->ignoresBackKey = true;
    topbar->goldTxt = ui::CreateText("goldTxt", bar, {300.0f, 0.0f}, {220.0f, 90.0f}, "0");
    controller->topbarPanel = topbar;
  }

  void BuildHome() {
    engine::GameObject* screen = ui::CreateStretched("HomeScreenPanel", mainLayer);
    // The screen is inactive while it is put together, so its start, and the daily check with it,
    // does not come before the badge button is set.
    screen->SetActive(false);
    home = screen->AddComponent<HomeScreenPanel>();
    home->showAnim = false;
    engine::GameObject* button = ui::CreateUIObject("dailyRewardBtn", screen);
    ui::AddImage(button);
    ui::CreateUIObject("Badge", button);
    home->dailyRewardBtn = button->AddComponent<NotifiBtn>();
    controller->homeScreenPanel = home;
  }

  void BuildRewardPanel() {
    engine::GameObject* holder = ui::CreateStretched("RewardPanelHolder", popupLayer);
    ui::CreateDim(holder)->gameObject()->SetActive(false);
    engine::GameObject* object = ui::CreateUIObject("RewardPanel", holder);
    object->SetActive(false);
    rewardPanel = object->AddComponent<OfferRecordingRewardPanel>();
    controller->rewardPanel = rewardPanel;
  }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};

// ---------------------------------------------------------------- the list

TEST_F(DailyRewardsTest, ListCellsFollowTheLoginDays) {
  struct Case {
    int loginDays;
    int day;
    bool barShown;
    float fill;
    const char* dayTxt;
    bool taken;
  };
  // The fill is login days divided by the gift's day: one login towards day 2 gives 0.5 and "1 / 2
  // Day". Once the day is reached the bar goes away, so fill and dayTxt are not compared in those
  // rows.
  const Case cases[] = {
      {0, 2, true, 0.0f, "0 / 2 Day", false},  // a first launch: empty bar
      {0, 1, true, 0.0f, "0 / 1 Day", false}, {1, 2, true, 0.5f, "1 / 2 Day", false},
      {1, 1, false, 0.0f, "", true},  // gold on its day: paid by the popup, shown as taken
      {3, 3, false, 0.0f, "", true},  // reached exactly: no bar, gold marked as taken
      {4, 1, false, 0.0f, "", true},  // and it stays taken on later days
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("login days " + std::to_string(c.loginDays) + ", gift of day " + std::to_string(c.day));
    LoggedInDays(c.loginDays);
    // No skin is due in this table: gold cells only, or skins not reached yet.
    data->dailyGiftDatas = {Gift(1, "gold", 50, "50 Gold", 1), Gift(10, "cat_10", 2, "Sailor", 2),
                            Gift(1, "gold", 100, "100 Gold", 3)};
    // Holds the gold already taken today. An amount left over from an earlier row would make this
    // row's gold count as taken and change what the scene opens.
    data->playerData.curDailyCointClaim = 0;
    BuildScene();
    // With one or three login days a gold gift is due and the new scene may open the unlock popup,
    // which is closed here before the list is shown.
    unlock->Hide();
    list->Show();
    ASSERT_EQ(list->dailyRewards.size(), 3u);
    DailyReward* cell = Cell(c.day);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->itemNameTxt->text, cell->gift.displayname);
    EXPECT_EQ(BarShown(*cell), c.barShown);
    if (c.barShown) {
      EXPECT_FLOAT_EQ(cell->processImg->fillAmount, c.fill);
      EXPECT_EQ(cell->dayTxt->text, c.dayTxt);
      EXPECT_FALSE(cell->btn->interactable) << "a gift not due yet cannot be tapped";
    }
    EXPECT_EQ(Shown(cell->checkedIcon), c.taken);
    EXPECT_FALSE(Shown(cell->adsIcon));
    // Each row gets new screens, because a list keeps the cells of its first show. The DataManager
    // stays, which is why the loop sets its catalogue, days and claim again.
    engine::Destroy(mainLayer);
    engine::Destroy(popupLayer);
    Step(1);
  }
}

TEST_F(DailyRewardsTest, ListIsBuiltOnceInCatalogueOrderAndRefreshedAtLaterShows) {
  LoggedInDays(0);
  BuildScene();
  list->Show();
  ASSERT_EQ(list->dailyRewards.size(), 4u);
  std::vector<std::string> names;
  for (const engine::Ref<DailyReward>& cell : list->dailyRewards) names.push_back(cell->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Day1", "Day2", "Day3", "Day4"}));
  list->confirmBtn->Click();
  StepSeconds(0.5);
  EXPECT_FALSE(list->IsShowing());
  // One more login between two shows: the same four cells must now read "1 / 4 Day" and mark the
  // gold of day 1 as taken.
  LoggedInDays(1);
  list->Show();
  EXPECT_EQ(list->dailyRewards.size(), 4u) << "a later show refreshes the cells it has";
  EXPECT_EQ(Cell(4)->dayTxt->text, "1 / 4 Day");
  EXPECT_TRUE(Shown(Cell(1)->checkedIcon));
}

// ---------------------------------------------------------------- the daily-unlock popup

TEST_F(DailyRewardsTest, UnlockPopupFillsTheBarFromTheDayBeforeInOneSecond) {
  struct Case {
    int day;
    float atStart;
    float halfway;
  };
  // With an empty catalogue the scene has no gift to offer, so the popup shows just what the loop
  // hands it.
  data->dailyGiftDatas.clear();
  BuildScene();
  // The bar starts at (day - 1) / day and runs evenly to 1. Day 4 starts at 3 / 4, and half a
  // second later half of the last quarter is added: 0.75 + 0.125 = 0.875.
  for (const Case& c : {Case{1, 0.0f, 0.5f}, Case{2, 0.5f, 0.75f}, Case{4, 0.75f, 0.875f}}) {
    SCOPED_TRACE("gift of day " + std::to_string(c.day));
    LoggedInDays(c.day - 1);
    // The popup is not hidden between rounds, so from the second round on Show must also put back
    // what the last one left: info off, bar on, text at the day before.
    unlock->Show(Gift(1, "gold", 50, "50 Gold", c.day));
    EXPECT_NEAR(unlock->processBar->fillAmount, c.atStart, 1e-4f);
    EXPECT_EQ(unlock->progessTxt->text, std::to_string(c.day - 1) + " / " + std::to_string(c.day) + " Day");
    EXPECT_EQ(unlock->nameTxt->text, "50 Gold");
    EXPECT_TRUE(Shown(unlock->process));
    EXPECT_FALSE(Shown(unlock->info));
    StepSeconds(0.5);
    EXPECT_NEAR(unlock->processBar->fillAmount, c.halfway, 1e-3f);
    StepSeconds(0.5);
    EXPECT_NEAR(unlock->processBar->fillAmount, 1.0f, 1e-4f) << "full after 1 s";
    // Counted from Show, the full bar still stands at 1.4 s, the text has moved on to the new day
    // by 1.6 s, and info has taken the bar's place by 2.1 s.
    StepSeconds(0.4);
    EXPECT_TRUE(Shown(unlock->process)) << "the full bar rests";
    StepSeconds(0.2);
    EXPECT_EQ(unlock->progessTxt->text, std::to_string(c.day) + " / " + std::to_string(c.day) + " Day");
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(unlock->process));
    EXPECT_TRUE(Shown(unlock->info));
  }
}

TEST_F(DailyRewardsTest, GoldGiftIsPaidOnceWithACountUpAndStaysPaidAfterAReload) {
  LoggedInDays(1);
  BuildScene();
  ASSERT_TRUE(unlock->IsShowing());
  EXPECT_EQ(unlock->gift->count, 50);
  EXPECT_FALSE(controller->PressBack()) << "the back key does not cut the popup short";
  StepSeconds(3.8);
  EXPECT_EQ(data->Gold(), 0) << "the gold comes with the first coin";
  std::set<std::string> counted;
  // Samples the top bar after each frame, for 3 s at most. The set keeps each different text once,
  // so more than three entries mean that amounts between "0" and "50" were on screen.
  for (int frame = 0; frame < 180 && unlock->IsShowing(); ++frame) {
    Step(1);
    counted.insert(topbar->goldTxt->text);
  }
  EXPECT_EQ(data->Gold(), 50);
  // The claim mark holds the amount paid. It outlives the screens along with the DataManager and
  // is what stops a second payment after the reload.
  EXPECT_EQ(data->playerData.curDailyCointClaim, 50);
  EXPECT_EQ(topbar->goldTxt->text, "50");
  EXPECT_GT(counted.size(), 3u) << "the top bar counts up rather than jumping";
  StepSeconds(0.5);
  EXPECT_FALSE(unlock->IsShowing()) << "the popup closes itself after the count";

  Reload();
  // Longer than the 3.8 s that pass before the first coin, so a second payment would show in the
  // gold by now.
  StepSeconds(6.0);
  EXPECT_FALSE(unlock->IsShowing()) << "taken today: not offered again";
  EXPECT_EQ(data->Gold(), 50);
}

TEST_F(DailyRewardsTest, DeclinedSkinStaysDueAndIsTakenFromTheListForARewardedAd) {
  data->playerData.isFirstTimeOpenGift = false;
  // With two login days the popup takes the skin of day 2 and passes over the gold of day 1,
  // although that was not claimed.
  LoggedInDays(2);
  BuildScene();
  ASSERT_TRUE(unlock->IsShowing());
  EXPECT_EQ(unlock->gift->name, "cat_10");
  ASSERT_TRUE(Entry(10));
  // The entry is written as soon as the skin falls due, before the player has answered. It turns
  // into HasClaim after a rewarded ad watched to its end.
  EXPECT_EQ(Entry(10)->status, Status::HasUnlocked);
  EXPECT_TRUE(DailyBadge());
  StepSeconds(3.5);
  EXPECT_EQ(rewardPanel->offered, std::vector<std::string>{"cat_10"});
  EXPECT_FALSE(unlock->IsShowing()) << "the popup hands the skin on and closes";

  // Declined in the reward panel: the skin waits in the list.
  list->Show();
  DailyReward* cell = Cell(2);
  ASSERT_TRUE(cell);
  EXPECT_FALSE(BarShown(*cell));
  EXPECT_TRUE(Shown(cell->adsIcon));
  EXPECT_FALSE(Shown(cell->checkedIcon));
  EXPECT_TRUE(cell->btn->interactable);
  EXPECT_EQ(Entry(10)->unlockType, ItemUnlockType::DailyLogin);

  cell->btn->Click();
  AnswerRewarded(false);
  EXPECT_EQ(RewardedAsks(), 1);
  EXPECT_EQ(Entry(10)->status, Status::HasUnlocked) << "a failed ad leaves the skin claimable";
  EXPECT_TRUE(cell->btn->interactable);
  EXPECT_TRUE(Shown(cell->adsIcon));

  // The same cell is tapped again without reopening the list, so the failed ad must have left it
  // ready for another try.
  cell->btn->Click();
  AnswerRewarded(true);
  EXPECT_EQ(RewardedAsks(), 2);
  EXPECT_EQ(Entry(10)->status, Status::HasClaim);
  // Claiming changes the status; the name and the way the skin was unlocked have to stay in the
  // entry.
  EXPECT_EQ(Entry(10)->unlockType, ItemUnlockType::DailyLogin);
  EXPECT_EQ(Entry(10)->name, "cat_10");
  EXPECT_FALSE(cell->btn->interactable);
  EXPECT_TRUE(Shown(cell->checkedIcon));
  EXPECT_FALSE(Shown(cell->adsIcon));

  EXPECT_TRUE(DailyBadge()) << "the badge is refreshed when the list closes";
  list->confirmBtn->Click();
  EXPECT_FALSE(DailyBadge());
}

TEST_F(DailyRewardsTest, SkinThatFallsDueWhileTheListExistsIsClaimableOnItsNextOpening) {
  data->playerData.isFirstTimeOpenGift = false;
  LoggedInDays(1);
  data->playerData.curDailyCointClaim = 50;  // today's gold already taken
  BuildScene();
  EXPECT_FALSE(unlock->IsShowing());
  // This first show creates the cells while the skin is not due yet. The later show has to bring
  // these same cells up to date.
  list->Show();
  EXPECT_FALSE(Cell(2)->btn->interactable);
  list->Hide();
  StepSeconds(0.5);

  // Past midnight on the home screen: the next day is counted and its skin handed out.
  LoggedInDays(2);
  // Runs the check on the living scene, with no reload in between, so the list keeps the cells it
  // made on day 1.
  data->UpdateDailyRewardItem();
  ASSERT_TRUE(unlock->IsShowing());
  StepSeconds(3.5);
  ASSERT_EQ(rewardPanel->offered.size(), 1u);

  list->Show();
  DailyReward* cell = Cell(2);
  EXPECT_TRUE(cell->btn->interactable);
  EXPECT_TRUE(Shown(cell->adsIcon));
  cell->btn->Click();
  AnswerRewarded(true);
  EXPECT_EQ(Entry(10)->status, Status::HasClaim);
  EXPECT_TRUE(Shown(cell->checkedIcon));
  // Taps the claimed cell again. The screen is looked at once and the count after one more frame,
  // so an ad asked for a frame late is noticed too.
  cell->btn->Click();
  EXPECT_FALSE(SimulatedAds::Covering());
  Step(1);
  EXPECT_EQ(RewardedAsks(), 1) << "a taken skin asks for no more ads";
}

// ---------------------------------------------------------------- bad catalogues

TEST_F(DailyRewardsTest, OddDaysNeverDivideByZero) {
  // Day 0 would divide by zero in (day - 1) / day, and day -3 would give 4 / 3, an overfull start.
  // Both start from empty instead, so the fill equals the seconds up to 1: 0.5 s gives 0.5, and
  // 1.4 s stays at 1.
  for (int day : {0, -3}) {
    SCOPED_TRACE("day " + std::to_string(day));
    for (float seconds : {0.0f, 0.5f, 1.0f, 1.4f}) {
      float fill = StartUnlockDailyPopup::FillAt(day, seconds);
      EXPECT_TRUE(std::isfinite(fill));
      EXPECT_NEAR(fill, std::min(seconds, 1.0f), 1e-5f) << "an odd day fills from empty";
    }
    // Login days over day 0 would be infinite for 3 and not a number for 0, so a day that is not
    // positive has to give 0 whatever the login count is.
    for (int loginDays : {-1, 0, 3}) {
      float fill = DailyReward::ProgressFill(loginDays, day);
      EXPECT_TRUE(std::isfinite(fill));
      EXPECT_FLOAT_EQ(fill, 0.0f);
    }
  }
  // Such gifts are due at once; a record that has not counted a day yet still shows them.
  LoggedInDays(-1);
  data->dailyGiftDatas = {Gift(10, "cat_10", 2, "Sailor", 0), Gift(1, "gold", 50, "50 Gold", -2)};
  BuildScene();
  list->Show();
  ASSERT_EQ(list->dailyRewards.size(), 2u);
  for (const engine::Ref<DailyReward>& cell : list->dailyRewards) {
    EXPECT_TRUE(std::isfinite(cell->processImg->fillAmount));
    EXPECT_GE(cell->processImg->fillAmount, 0.0f);
    EXPECT_LE(cell->processImg->fillAmount, 1.0f);
  }
}

TEST_F(DailyRewardsTest, MissingGiftIconIsOneErrorLineAndTheGiftStillComes) {
  std::vector<std::string> errors;
  engine::Log::SetObserver([&errors](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
  LoggedInDays(1);
  data->dailyGiftDatas = {Gift(1, "no_such_gift_icon", 50, "50 Gold", 1)};
  BuildScene();
  ASSERT_TRUE(unlock->IsShowing());
  EXPECT_FALSE(unlock->icon->enabled()) << "no empty box in place of the picture";
  list->Show();
  EXPECT_FALSE(list->dailyRewards.front()->rewardImg->enabled());
  StepSeconds(6.0);
  EXPECT_EQ(data->Gold(), 50);
  // The popup and the list both use this picture, so a count of one means that a second use adds
  // no second line. Errors about other things are not counted.
  int missing = 0;
  for (const std::string& line : errors) missing += line.find("no_such_gift_icon") != std::string::npos ? 1 : 0;
  EXPECT_EQ(missing, 1) << "one line names the missing picture";
}

}  // namespace
