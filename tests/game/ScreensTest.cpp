/*
 * Checks the menus around the run: panels that pop in and out, toggles, the page swiper, tabs, the
 * banner's safe area, the screen manager and the home screen. ScreensTest supplies an engine with
 * a data manager. Widget tests build just the parts they need, while tests of whole screens call
 * BuildScreens, and those that depend on what happens at the start of the scene change the record
 * before that call. Time moves on by stepping frames.
 */
#include <gtest/gtest.h>

#include "common/TestDataFolder.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/RectLayout.h"
#include "engine/Resources.h"
#include "engine/Scrollbar.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "engine/WallClock.h"
#include "run/GameController.h"
#include "scenes/RunHookup.h"
#include "services/AdsController.h"
#include "ui/BasePanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/PageSwiper.h"
#include "ui/SafeArea.h"
#include "ui/SettingPopup.h"
#include "ui/StartUnlockDailyPopup.h"
#include "ui/TabBtn.h"
#include "ui/TabGroup.h"
#include "ui/ToggleBtn.h"
#include "ui/UIController.h"

namespace {

using Status = SaveDataItem::ItemStatus;
namespace ui = engine::ui;

// An engine with a data manager on a fresh record; the catalogues are the game's own.
class ScreensTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-screens");
    engine::Resources::SetRoot(CAPY_ASSET_DIR);
    engine::Audio::OpenSilent();
    engine_ = std::make_unique<engine::Engine>();
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    // One frame passes before the test body runs, so a test changes the record of a data manager
    // that has already been stepped.
    Step(1);
  }

  void TearDown() override {
    engine_.reset();
    // The clock is shared by the whole process, so a date pinned by one test would otherwise carry
    // over into the next.
    engine::WallClock::Unpin();
    engine::Input::Reset();
    engine::Audio::Close();
    CloseTestDataFolder(folder_);
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  // A panel under a holder whose first child is the dim.
  template <typename T>
  T* MakePanel(const std::string& name, engine::GameObject* layer) {
    engine::GameObject* holder = ui::CreateStretched(name + "Holder", layer);
    // The dim has to be created before the panel, because its place as first child of the holder
    // is what marks it as the dim.
    ui::CreateDim(holder)->gameObject()->SetActive(false);
    engine::GameObject* object = ui::CreateUIObject(name, holder);
    // Switched off before the component is added, so the panel begins hidden and shows only when
    // told to.
    object->SetActive(false);
    return object->AddComponent<T>();
  }

  static NotifiBtn* MakeBadgeButton(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* object = ui::CreateUIObject(name, parent);
    ui::AddImage(object);
    // The badge is already a child of the button when NotifiBtn is added.
    ui::CreateUIObject("Badge", object);
    return object->AddComponent<NotifiBtn>();
  }

  // A screen manager with a home screen that has its badge buttons, house and challenge
  // buttons and the daily-gift popup.
  void BuildScreens() {
    // The references are filled in before EndBuild and the two frames that follow, so the screens
    // take their first step with their fields in place.
    engine::Engine::Current().BeginBuild();
    engine::GameObject* layer = ui::CreateCanvas("Layer");
    controller = layer->AddComponent<UIController>();
    engine::GameObject* screen = ui::CreateStretched("HomeScreenPanel", layer);
    // The home screen begins hidden; that it shows afterwards is the screen manager's decision,
    // which the test of the first panel relies on.
    screen->SetActive(false);
    home = screen->AddComponent<HomeScreenPanel>();
    home->showAnim = false;
    home->collectionBtn = MakeBadgeButton("collectionBtn", screen);
    home->dailyRewardBtn = MakeBadgeButton("dailyRewardBtn", screen);
    home->shopBtn = MakeBadgeButton("shopBtn", screen);
    home->eventBtn = MakeBadgeButton("eventBtn", screen);
    // The loop runs over the addresses of the two fields, so both buttons get the same layout. The
    // order of the children matters: tests find the locked look as child 0 and the open look as
    // child 1.
    for (auto* field : {&home->capyHouseButton, &home->challengeButton}) {
      engine::GameObject* object = ui::CreateUIObject("Locked", screen);
      ui::AddImage(object);
      ui::CreateUIObject("LockedLook", object);
      ui::CreateUIObject("OpenLook", object);
      *field = object->AddComponent<engine::Button>();
    }
    home->highScoreTxt = ui::CreateText("highScoreTxt", screen, {}, {100.0f, 100.0f}, "");
    home->cdEventTxt = ui::CreateText("cdEventTxt", screen, {}, {100.0f, 100.0f}, "");
    controller->homeScreenPanel = home;
    controller->startUnlockDailyPopup = MakePanel<StartUnlockDailyPopup>("StartUnlockDailyPopup", layer);
    controller->startUnlockDailyPopup->showAnim = false;
    settings = MakePanel<SettingPopup>("SettingPopup", layer);
    // The lambda looks up settings when the button is pressed, so it closes whichever popup the
    // last BuildScreens made.
    settings->backButton =
        ui::CreateButton("closeBtn", settings->gameObject(), {}, {100.0f, 100.0f}, "X", [this] { settings->Hide(); });
    controller->settingPopup = settings;
    engine::Engine::Current().EndBuild();
    Step(2);
  }

  // The name fills both text fields of the entry. Without further arguments the entry is a player
  // skin unlocked by best score.
  static SaveDataItem Entry(int id, const std::string& name, Status status, ItemType type = ItemType::PlayerSkin,
                            ItemUnlockType unlock = ItemUnlockType::HighestScore) {
    return SaveDataItem{id, name, name, status, type, unlock};
  }

  DataManager* data = nullptr;
  UIController* controller = nullptr;
  HomeScreenPanel* home = nullptr;
  SettingPopup* settings = nullptr;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};

// ---------------------------------------------------------------- panel base

TEST_F(ScreensTest, AnimatedPanelPopsInOverItsDimAndLeavesWithIt) {
  engine::GameObject* layer = ui::CreateCanvas("Layer");
  auto* panel = MakePanel<BasePanel>("Panel", layer);
  Step(1);
  panel->Show();
  EXPECT_TRUE(panel->IsShowing());
  ASSERT_TRUE(panel->dim);
  EXPECT_TRUE(panel->dim->gameObject()->activeSelf());
  // The scale is already 0 when Show returns, before any frame has run, so the panel is not drawn
  // at full size ahead of its pop.
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
  StepSeconds(0.5);
  EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 1e-4f);
  // The dim ends at half opacity, which keeps the screen behind it visible.
  EXPECT_NEAR(panel->dim->color.a, 0.5f, 1e-4f);

  panel->Hide();
  // Hide only starts the way out; the panel and its dim are switched off when the scaling ends,
  // within the 0.3 s stepped next.
  EXPECT_TRUE(panel->IsShowing()) << "still showing while it scales out";
  StepSeconds(0.3);
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_FALSE(panel->dim->gameObject()->activeSelf());
}

TEST_F(ScreensTest, PanelWithoutAnimationShowsAndHidesAtOnceAndNeverTouchesTheDim) {
  engine::GameObject* layer = ui::CreateCanvas("Layer");
  auto* panel = MakePanel<BasePanel>("Panel", layer);
  panel->showAnim = false;
  // The dim is fetched from the holder because an unanimated panel leaves its own dim reference
  // empty, as checked below.
  engine::GameObject* dim = panel->gameObject()->parent()->GetChild(0);
  panel->Show();
  EXPECT_TRUE(panel->IsShowing());
  EXPECT_FALSE(dim->activeSelf());
  EXPECT_FALSE(panel->dim);
  panel->Hide();
  EXPECT_FALSE(panel->IsShowing());
}

TEST_F(ScreensTest, ShowDuringTheScaleOutKeepsThePanelUp) {
  engine::GameObject* layer = ui::CreateCanvas("Layer");
  auto* panel = MakePanel<BasePanel>("Panel", layer);
  panel->Show();
  StepSeconds(0.5);
  panel->Hide();
  // Two frames are about 0.03 s, so the panel is shown again with its scale-out still under way.
  // If the end of that scale-out still took effect, it would switch off a panel that had just been
  // reopened.
  Step(2);
  panel->Show();
  StepSeconds(0.5);
  EXPECT_TRUE(panel->IsShowing());
  EXPECT_TRUE(panel->dim->gameObject()->activeSelf());
  EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 1e-4f);
}

// Later siblings are drawn on top. The holder has the dim at 0, First at 1 and Second at 2, so
// First must move to the last place to cover Second.
TEST_F(ScreensTest, ForceShowDrawsThePanelAboveItsSiblings) {
  engine::GameObject* layer = ui::CreateCanvas("Layer");
  engine::GameObject* holder = ui::CreateStretched("Holder", layer);
  ui::CreateDim(holder);
  auto* first = ui::CreateUIObject("First", holder)->AddComponent<BasePanel>();
  ui::CreateUIObject("Second", holder);
  first->ForceShow();
  EXPECT_EQ(holder->GetChild(holder->childCount() - 1), first->gameObject());
}

// ---------------------------------------------------------------- controls

TEST_F(ScreensTest, ToggleSetEnableNeverTellsAndATapTellsOnce) {
  engine::GameObject* object = ui::CreateUIObject("Toggle", ui::CreateCanvas("Layer"));
  engine::Button* button = ui::AddButton(object);
  engine::GameObject* on = ui::CreateUIObject("On", object);
  engine::GameObject* off = ui::CreateUIObject("Off", object);
  auto* toggle = object->AddComponent<ToggleBtn>();
  toggle->ons = {on};
  toggle->offs = {off};
  Step(1);
  std::vector<bool> told;
  toggle->onEnableChange.AddListener([&told](bool value) { told.push_back(value); });

  toggle->SetEnable(false);
  toggle->SetEnable(true);
  // The toggle is left off, so the click below has to turn it on and report true. The calls before
  // it go both ways, which rules out a report on either change.
  toggle->SetEnable(false);
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(off->activeSelf());
  EXPECT_FALSE(on->activeSelf());

  button->Click();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0]);
  EXPECT_TRUE(toggle->IsEnable());
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
}

// Adds a page view to the screens fixture: a scrollbar whose value from 0 to 1 is the view's
// position, the pages, and one dot for each page. BuildSwiper must run before Swipe, which presses
// the pointer, moves the bar and releases it, leaving the swiper to choose the page.
class SwiperTest : public ScreensTest {
 protected:
  void BuildSwiper(int pages) {
    engine::GameObject* layer = ui::CreateCanvas("Layer");
    engine::GameObject* bar = ui::CreateUIObject("Bar", layer);
    scrollbar = bar->AddComponent<engine::Scrollbar>();
    engine::GameObject* view = ui::CreateUIObject("Pages", layer);
    for (int i = 0; i < pages; ++i) ui::CreateUIObject("Page" + std::to_string(i), view);
    dots = ui::CreateUIObject("Dots", layer);
    for (int i = 0; i < pages; ++i) ui::AddImage(ui::CreateUIObject("Dot" + std::to_string(i), dots));
    // The swiper is added after its pages and dots exist, and its fields are set before the first
    // frame it gets.
    swiper = view->AddComponent<PageSwiper>();
    swiper->scrollBar = scrollbar;
    swiper->pagePointTransform = dots;
    // Two different sprites, so a dot's sprite tells whether its page is the selected one.
    swiper->selectedPoint = engine::Sprite::SolidColor(engine::Color::White());
    swiper->basePoint = engine::Sprite::SolidColor(engine::Color::Black());
    Step(2);
  }

  // A swipe that leaves the bar at value.
  void Swipe(float value) {
    engine::Input::QueuePointerDown({5.0f, 5.0f});
    // The press gets a frame of its own so that the swiper sees the pointer held while the bar
    // still has its old value. Moving the bar first would leave no difference between the start
    // and the end of the swipe.
    Step(1);
    scrollbar->SetValue(value);
    engine::Input::QueuePointerUp({5.0f, 5.0f});
    Step(1);
  }

  engine::Scrollbar* scrollbar = nullptr;
  engine::GameObject* dots = nullptr;
  PageSwiper* swiper = nullptr;
};

TEST_F(SwiperTest, ASwipeMovesOnePageEitherWayAndStopsAtTheEnds) {
  BuildSwiper(3);
  ASSERT_EQ(swiper->pageCount(), 3);
  // A thousandth of the bar is enough to turn the page: the direction of the swipe decides, not
  // its length.
  Swipe(scrollbar->value() + 0.001f);
  EXPECT_EQ(swiper->possisi, 1);
  EXPECT_EQ(swiper->listPoint[1]->sprite, swiper->selectedPoint);
  EXPECT_EQ(swiper->listPoint[0]->sprite, swiper->basePoint);
  Swipe(scrollbar->value() + 0.3f);
  EXPECT_EQ(swiper->possisi, 2);
  Swipe(scrollbar->value() + 0.3f);
  EXPECT_EQ(swiper->possisi, 2) << "the last page keeps the page";
  Swipe(scrollbar->value() - 0.01f);
  EXPECT_EQ(swiper->possisi, 1);
  StepSeconds(3.0);
  // Three pages lie evenly at 0, 0.5 and 1, so the middle one rests at 0.5.
  EXPECT_NEAR(scrollbar->value(), 0.5f, 0.01f) << "the view eases to the page's position";
}

TEST_F(SwiperTest, OnePageSitsAtTheStartAndNeverMoves) {
  BuildSwiper(1);
  scrollbar->SetValue(0.4f);
  StepSeconds(2.0);
  EXPECT_NEAR(scrollbar->value(), 0.0f, 0.01f);
  // An even spacing of 1 / (pages - 1) has no value for a single page, so its position is checked
  // to be plain 0.
  EXPECT_FLOAT_EQ(swiper->pos[0], 0.0f);
  Swipe(0.6f);
  EXPECT_EQ(swiper->possisi, 0);
  // Next is held at the last page just as a swipe is, and here the first page is also the last.
  swiper->Next();
  EXPECT_EQ(swiper->possisi, 0);
}

TEST_F(ScreensTest, TabGroupSelectsOneTabAndShowsOnlyItsPages) {
  engine::GameObject* group = ui::CreateUIObject("Tabs", ui::CreateCanvas("Layer"));
  std::vector<TabBtn*> tabs;
  std::vector<engine::GameObject*> pages;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* tab = ui::CreateUIObject("Tab" + std::to_string(i), group);
    ui::AddImage(tab);
    pages.push_back(ui::CreateUIObject("Page" + std::to_string(i), group));
    auto* button = tab->AddComponent<TabBtn>();
    button->tabTarget = {pages.back()};
    tabs.push_back(button);
  }
  // The group is added after its tabs; one frame later it has collected all three and each can
  // point back to it.
  auto* tabGroup = group->AddComponent<TabGroup>();
  Step(1);
  ASSERT_EQ(tabGroup->tabs.size(), 3u);
  EXPECT_EQ(tabs[0]->tabGroup.get(), tabGroup);
  tabs[1]->Click();
  EXPECT_EQ(tabGroup->tabSelected.get(), tabs[1]);
  // The second click matters: it must hide the page of the tab chosen before as well as show its
  // own.
  tabs[2]->Click();
  EXPECT_EQ(tabGroup->tabSelected.get(), tabs[2]);
  EXPECT_TRUE(pages[2]->activeSelf());
  EXPECT_FALSE(pages[1]->activeSelf());
}

TEST_F(ScreensTest, SafeAreaMakesRoomForTheBannerOnceItHasBeenShown) {
  // The height fixes the expected numbers: a banner strip of 180 out of 1920 is 0.09375 of the
  // screen.
  engine::RectLayout::SetScreenSize(1080, 1920);
  engine::GameObject* layer = ui::CreateStretched("Safe", ui::CreateCanvas("Layer"));
  auto* safe = layer->AddComponent<SafeArea>();
  Step(1);
  EXPECT_FLOAT_EQ(layer->transform().rect.anchorMin.y, 0.0f);
  EXPECT_FLOAT_EQ(layer->transform().rect.anchorMax.y, 1.0f);
  // The flag is set by hand instead of showing a banner, and the safe area picks it up in the next
  // frame.
  AdsController::Instance()->banner.isBannerShown = true;
  Step(1);
  EXPECT_FLOAT_EQ(layer->transform().rect.anchorMin.y, 0.09375f);
  EXPECT_FLOAT_EQ(layer->transform().rect.anchorMax.y, 1.0f);
  EXPECT_FLOAT_EQ(safe->lastOffsetArea.y, 180.0f);
}

// ---------------------------------------------------------------- screen manager

TEST_F(ScreensTest, FirstPanelFollowsChallengeAndAgeQuestion) {
  struct Case {
    int challengeType;
    bool choseAge;
    bool homeShown;
  };
  // The default ad policy does not ask the age question, so only a challenge changes it.
  for (Case c : {Case{0, false, true}, Case{0, true, true}, Case{3, false, false}}) {
    // The record is set before the screens are built, because the manager chooses its first panel
    // as the scene starts.
    data->challengeType = c.challengeType;
    data->playerData.choseAge = c.choseAge;
    BuildScreens();
    EXPECT_EQ(home->IsShowing(), c.homeShown) << "challenge " << c.challengeType;
    // The old screens are removed and a frame is stepped before the next round builds its own, so
    // two managers do not stand side by side.
    engine::Destroy(controller->gameObject());
    Step(1);
  }
}

TEST_F(ScreensTest, StartOfTheSceneGrantsStartingItemsRunsTheScoreChecksAndSaves) {
  // A best score of 25 lies between the thresholds 20 and 50, so one score check succeeds and the
  // next one fails. It has to be set before the build, since the checks run at the start of the
  // scene.
  data->playerData.highScore = 25;
  BuildScreens();
  const PlayerData& record = data->playerData;
  SaveDataItem* cat1 = ItemUnlocking::FindEntry(data->playerData, 1);
  SaveDataItem* cat2 = ItemUnlocking::FindEntry(data->playerData, 2);
  // FindEntry returns null for an item without an entry, so both are asserted before their status
  // is read.
  ASSERT_TRUE(cat1 && cat2);
  EXPECT_EQ(cat2->status, Status::HasUnlocked) << "threshold 20 < best score 25";
  EXPECT_EQ(cat1->status, Status::HasUsed) << "a total-score item of threshold 0 on a total of 0, worn";
  EXPECT_EQ(ItemUnlocking::FindEntry(data->playerData, 3), nullptr) << "threshold 50";
  EXPECT_TRUE(std::any_of(record.collections.begin(), record.collections.end(),
                          [](const SaveDataItem& e) { return e.unlockType == ItemUnlockType::PetBox; }));
  ASSERT_TRUE(engine::KeyValueStore::HasKey(DataManager::kPlayerDataKey));
  // The stored text is read back through the game's own reader, which shows that the granted items
  // were saved and not just held in memory.
  PlayerDataReadResult saved = ReadPlayerData(engine::KeyValueStore::GetString(DataManager::kPlayerDataKey));
  EXPECT_EQ(saved.data.collections.size(), record.collections.size());
  EXPECT_TRUE(home->collectionBtn->IsOnNotifiIcon());
}

TEST_F(ScreensTest, CollectionBadgeIsOnOnlyWhileSomethingWaitsToBeTakenOrWorn) {
  BuildScreens();
  // The list is replaced as a whole, which drops what the start of the scene put there. Both
  // entries are worn, so nothing is waiting; the claimed cat_3 added below is owned but not worn,
  // and that lights the badge.
  data->playerData.collections = {Entry(1, "cat_1", Status::HasUsed), Entry(2, "cat_2", Status::HasUsed)};
  controller->SetNotifiCollectionBtn();
  EXPECT_FALSE(home->collectionBtn->IsOnNotifiIcon());
  data->playerData.collections.push_back(Entry(3, "cat_3", Status::HasClaim));
  controller->SetNotifiCollectionBtn();
  EXPECT_TRUE(home->collectionBtn->IsOnNotifiIcon());
}

TEST_F(ScreensTest, TogglePlayModeSwitchesTheRunTheRecordAndTheHomeScreen) {
  auto* run = engine::GameObject::Create("GameController")->AddComponent<GameController>();
  // The two records differ, so the number on the home screen tells which mode it was read from.
  data->playerData.highScore = 120;
  data->playerData.gravityHighScore = 33;
  BuildScreens();
  ConnectScreensToRun(*controller);
  engine::GameObject* classic = ui::CreateUIObject("classicBanner", controller->gameObject());
  engine::GameObject* gravity = ui::CreateUIObject("gravityBanner", controller->gameObject());
  controller->classicBanner = classic;
  controller->gravityBanner = gravity;
  // BuildScreens does not create these two buttons, so the test adds them to see them hidden in
  // gravity mode.
  home->preShieldButton = ui::CreateButton("preShieldButton", home->gameObject(), {}, {10.0f, 10.0f}, "");
  home->preRocketButton = ui::CreateButton("preRocketButton", home->gameObject(), {}, {10.0f, 10.0f}, "");
  home->UpdateHighScoreText();
  EXPECT_EQ(home->highScoreTxt->text, "120");

  controller->TogglePlayMode();
  EXPECT_FALSE(data->playerData.currentlyClassicMode);
  EXPECT_FALSE(run->classicMode);
  EXPECT_TRUE(gravity->activeSelf());
  EXPECT_FALSE(classic->activeSelf());
  EXPECT_FALSE(home->preShieldButton->gameObject()->activeSelf());
  EXPECT_FALSE(home->preRocketButton->gameObject()->activeSelf());
  EXPECT_EQ(home->highScoreTxt->text, "33");

  controller->TogglePlayMode();
  EXPECT_TRUE(data->playerData.currentlyClassicMode);
  EXPECT_TRUE(run->classicMode);
  EXPECT_TRUE(classic->activeSelf());
  EXPECT_FALSE(gravity->activeSelf());
  EXPECT_TRUE(home->preShieldButton->gameObject()->activeSelf());
  EXPECT_EQ(home->highScoreTxt->text, "120");
}

TEST_F(ScreensTest, BackKeyPressesTheCloseOfTheTopmostPanelOnly) {
  BuildScreens();
  // The first press comes with only the home screen up and must change nothing. The second uses
  // the other key, so Escape and Back are both tried.
  engine::Input::QueueKeyDown(engine::Key::Escape);
  Step(1);
  EXPECT_TRUE(home->IsShowing()) << "the home screen has nothing to close";
  settings->Show();
  EXPECT_EQ(controller->TopmostPanel(), settings);
  engine::Input::QueueKeyDown(engine::Key::Back);
  // The 0.3 s leave the popup time to scale out before it counts as hidden.
  StepSeconds(0.3);
  EXPECT_FALSE(settings->IsShowing());
  EXPECT_TRUE(home->IsShowing());
}

TEST_F(ScreensTest, GoldCountRunsFromTheOldToTheNewAmountAndTellsOnce) {
  BuildScreens();
  auto* label = ui::CreateText("Gold", controller->gameObject(), {}, {10.0f, 10.0f}, "");
  // Two calls in a row leave 0 as the old amount and 300 as the new one, the range the count then
  // runs through.
  data->SetGold(0);
  data->SetGold(300);
  int told = 0;
  controller->PlayChangeGoldEffect(label, [&told] { ++told; });
  // Ten frames are a sixth of a second, early enough to catch the count on its way. The label must
  // hold a number by then, or stoi throws.
  Step(10);
  int halfway = std::stoi(label->text);
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 300);
  StepSeconds(1.0);
  EXPECT_EQ(label->text, "300");
  EXPECT_EQ(told, 1);
}

// ---------------------------------------------------------------- home screen

TEST_F(ScreensTest, HouseOpensAtThreeOwnedOutfitItemsBeyondTheStartingOnes) {
  PlayerData record;
  record.collections = {Entry(1, "cat_1", Status::HasUsed),
                        Entry(300, "300", Status::HasClaim, ItemType::AccessorySkin),
                        Entry(1000, "1000", Status::HasClaim, ItemType::Item),
                        Entry(2, "cat_2", Status::HasClaim),
                        Entry(3, "cat_3", Status::HasClaim),
                        Entry(101, "tofu_1", Status::HasClaim, ItemType::TofuSkin),
                        Entry(501, "501", Status::HasUsed, ItemType::Theme),
                        Entry(4, "cat_4", Status::HasUnlocked)};
  // Only cat_2 and cat_3 count. cat_1 and 300 are starting items, 1000, tofu_1 and 501 are of
  // other types, and cat_4 is unlocked but not yet taken.
  EXPECT_EQ(HomeScreenPanel::CountHouseItems(record), 2);
  record.collections.push_back(Entry(301, "301", Status::HasClaim, ItemType::AccessorySkin));
  EXPECT_EQ(HomeScreenPanel::CountHouseItems(record), 3);
  record.collections.push_back(Entry(302, "302", Status::HasClaim, ItemType::AccessorySkin));
  EXPECT_EQ(HomeScreenPanel::CountHouseItems(record), 3) << "counting stops at 3";
}

TEST_F(ScreensTest, HouseAndChallengeButtonsShowTheirLockedOrOpenLook) {
  // One point short of the 50 that open the challenges, and one outfit item where the house asks
  // for three.
  data->playerData.highScore = 49;
  data->playerData.collections = {Entry(2, "cat_2", Status::HasClaim)};
  // With an empty catalogue the start of the scene has no items to hand out, so the house count
  // rests on the entries given here.
  data->itemDatas.clear();
  BuildScreens();
  EXPECT_FALSE(home->challengeButton->interactable);
  EXPECT_TRUE(home->challengeButton->gameObject()->GetChild(0)->activeSelf());
  EXPECT_FALSE(home->capyHouseButton->interactable);
  engine::Destroy(controller->gameObject());
  Step(1);
  data->playerData.highScore = 50;
  // Three outfit items beyond the starting ones; a worn item counts as owned just like a claimed
  // one.
  data->playerData.collections = {Entry(2, "cat_2", Status::HasClaim), Entry(3, "cat_3", Status::HasClaim),
                                  Entry(5, "cat_5", Status::HasUsed)};
  BuildScreens();
  EXPECT_TRUE(home->challengeButton->interactable);
  EXPECT_TRUE(home->challengeButton->gameObject()->GetChild(1)->activeSelf());
  EXPECT_FALSE(home->challengeButton->gameObject()->GetChild(0)->activeSelf());
  EXPECT_TRUE(home->capyHouseButton->interactable);
}

TEST_F(ScreensTest, EventCountdownRoundsUpToWholeMinutesAndHidesEndlessWindows) {
  constexpr std::int64_t kDay = 86400;
  // Seconds are rounded up to minutes before the split into days, hours and minutes. 23:59:30 is
  // 1439.5 minutes, so 1440, which is one full day; 3541 s is just over 59 minutes, so 60, which
  // is one hour. Rounding the minutes alone at the end would leave a 60 in that place.
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {23 * 3600 + 59 * 60 + 30, "1d 0h 0m"},  // the last seconds of a day carry into it
      {59 * 60 + 1, "0d 1h 0m"},               // and never show "60m"
      {20, "0d 0h 1m"},
      {2 * kDay + 3 * 3600 + 4 * 60, "2d 3h 4m"},  // a whole minute stays as it is
      {365 * kDay, "365d 0h 0m"},
      {365 * kDay + 61, ""},  // more than a year: no countdown
      {1000 * 365 * kDay, ""},
      {0, ""},
      {-5, ""},
  };
  for (const auto& [secondsLeft, shown] : cases) {
    EXPECT_EQ(HomeScreenPanel::FormatEventCountdown(secondsLeft), shown) << secondsLeft << " s left";
  }
}

TEST_F(ScreensTest, StoreBadgeTurnsOnWhenTheAdCooldownIsOver) {
  // On a whole second: the frames the screens take to build move the pinned clock on a
  // little, and from just before a second's end they would cross into the next one.
  engine::WallClock::Pin(*engine::WallClock::ParseIso("2026-12-23T10:00:00Z"));
  std::int64_t now = engine::WallClock::UnixSeconds();
  BuildScreens();
  // The badge is brought up to date when the home screen is shown, so each check hides it, changes
  // the time and shows it again.
  home->Hide();
  home->shopBtn->SetNotifi(false);
  // 299 s after the ad is one second short of the cooldown; exactly 300 s, tried below, already
  // ends it.
  data->playerData.timeCdWatchAds = now - 299;
  home->Show();
  EXPECT_FALSE(home->shopBtn->IsOnNotifiIcon());
  home->Hide();
  data->playerData.timeCdWatchAds = now - 300;
  home->Show();
  EXPECT_TRUE(home->shopBtn->IsOnNotifiIcon());
}

TEST_F(ScreensTest, NewLoginDayWhileOpenHandsOutTheDueGiftAndSetsTheDailyBadge) {
  // The catalogue is cut to two gifts, so a login count going from 1 to 2 makes cat_10 the gift
  // that is due.
  data->dailyGiftDatas = {ItemData{1, "gold", ItemType::None, ItemUnlockType::DailyLogin, 50, "50 Gold", 1},
                          ItemData{10, "cat_10", ItemType::PlayerSkin, ItemUnlockType::DailyLogin, 2, "Sailor", 2}};
  data->playerData.dayLoginCount = 1;
  BuildScreens();
  // Hidden first, so that the popup seen after the next frame can only come from the new day.
  controller->startUnlockDailyPopup->Hide();
  EXPECT_FALSE(home->dailyRewardBtn->IsOnNotifiIcon());
  // Yesterday was the last counted day: the next frame counts today.
  data->playerData.lastDayLogin -= 1;
  Step(1);
  EXPECT_EQ(data->playerData.dayLoginCount, 2);
  ASSERT_TRUE(controller->startUnlockDailyPopup->IsShowing());
  EXPECT_EQ(controller->startUnlockDailyPopup->gift->name, "cat_10");
  EXPECT_TRUE(home->dailyRewardBtn->IsOnNotifiIcon());
  // The day check runs while the screens are open, so further frames on the same day must leave
  // the count alone.
  Step(5);
  EXPECT_EQ(data->playerData.dayLoginCount, 2) << "one count per day";
}

TEST_F(ScreensTest, EventBadgeTurnsOnForAReachedUnclaimedTaskAndNeverOff) {
  BuildScreens();
  PlayerData& record = data->playerData;
  HalloweenEventData task;
  task.id = 7;
  task.value = 100;
  task.type = EventType::TotalScore;
  record.halloweenEventList = {task};
  // One point below the task's 100, so the badge has to stay off.
  record.playerEventDatas = {PlayerEventData{EventType::TotalScore, 99}};
  home->CheckNotifiEventBtn();
  EXPECT_FALSE(home->eventBtn->IsOnNotifiIcon());
  record.playerEventDatas[0].value = 100;
  // The value is now reached, but the task's id is on the claimed list, which alone keeps the
  // badge off.
  record.eventIdHasClaim = {7};
  home->CheckNotifiEventBtn();
  EXPECT_FALSE(home->eventBtn->IsOnNotifiIcon()) << "already claimed";
  record.eventIdHasClaim.clear();
  home->CheckNotifiEventBtn();
  EXPECT_TRUE(home->eventBtn->IsOnNotifiIcon());
  // The progress drops below the task again and the badge stays lit: this check can turn it on but
  // does not turn it off.
  record.playerEventDatas[0].value = 0;
  home->CheckNotifiEventBtn();
  EXPECT_TRUE(home->eventBtn->IsOnNotifiIcon());
}

TEST_F(ScreensTest, SetDataEventCopiesTheOpenSeasonsTasksWithOneCounterPerType) {
  BuildScreens();
  // With an empty catalogue the size comparisons below would hold even if nothing were copied.
  ASSERT_FALSE(data->halloweenEventData.empty());
  home->halloween = true;
  home->christmas = false;
  // Both lists are emptied so that whatever the start of the scene put there cannot pass for the
  // work of this call.
  data->playerData.halloweenEventList.clear();
  data->playerData.playerEventDatas.clear();
  home->SetDataEvent();
  EXPECT_EQ(data->playerData.halloweenEventList.size(), data->halloweenEventData.size());
  for (const HalloweenEventData& task : data->playerData.halloweenEventList) {
    // Tasks of the same type share one counter: two TotalScore tasks must find a single TotalScore
    // entry, not one each.
    EXPECT_EQ(std::count_if(data->playerData.playerEventDatas.begin(), data->playerData.playerEventDatas.end(),
                            [&task](const PlayerEventData& c) { return c.type == task.type; }),
              1);
  }
  home->halloween = false;
  home->SetDataEvent();
  EXPECT_EQ(data->playerData.halloweenEventList.size(), data->halloweenEventData.size())
      << "emptied and copied again: the copies always hold the catalogue";
}

}  // namespace
