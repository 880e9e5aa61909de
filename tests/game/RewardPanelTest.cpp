/*
 * Plays through the reward offer and the unlock popup frame by frame and checks what each tap does
 * to the player's collection, the ads and the scene. An offer marks the item as unlocked; claiming
 * it, for free the first time and for a watched ad later, opens the popup, which marks it as
 * owned. The popup and a declined offer then end either in a covered scene reload or back over the
 * screen they came from. Many checks depend on time, so tests step to just before and just after a
 * moment.
 */
#include <gtest/gtest.h>

#include "common/GameAssets.h"
#include "common/TestDataFolder.h"

#include <algorithm>
#include <memory>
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
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteLibrary.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "engine/UIParticle.h"
#include "modes/StorePanel.h"
#include "scenes/RewardInterface.h"
#include "ui/ItemUI.h"
#include "ui/RewardPanel.h"
#include "ui/SkinPanel.h"
#include "ui/TransitionPanel.h"
#include "ui/UIController.h"
#include "ui/UnlockItemPopup.h"

namespace {

using Status = SaveDataItem::ItemStatus;
namespace ui = engine::ui;

// The game's reward panel and unlock popup on a popup layer, with a transition cover, a
// house layer, a skin shop and a store that the test opens by hand, the game's ads over the
// simulated ad network, and a "Gameplay" scene to reload into that counts its loads.
class RewardPanelTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // The data folder is new, so the player still has the free first gift. The data manager is kept
  // across scene loads because declining or finishing an offer can reload "Gameplay", which here
  // only counts.
  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-reward");
    UseGameAssets();
    engine::Audio::OpenSilent();
    engine_ = std::make_unique<engine::Engine>();
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine::DontDestroyOnLoad(data->gameObject());
    engine_->RegisterScene("Gameplay", [this](engine::Scene&) { ++reloads; });
    adSim = std::make_unique<SimulatedAds>();
    Build();
  }

  // A test's observer writes into a local vector of that test, so it is cleared first. The ad
  // simulation and the engine go before the input, audio and folder.
  void TearDown() override {
    engine::Log::SetObserver(nullptr);
    adSim.reset();
    engine_.reset();
    engine::Input::Reset();
    engine::Audio::Close();
    CloseTestDataFolder(folder_);
  }

  // Wires the screens into the controller between BeginBuild and EndBuild; the panel and the popup
  // are read from it afterwards, once BuildRewardPopups has set them. House, shop, store and cover
  // start inactive, so a test decides which screen an offer lies over.
  void Build() {
    engine_->BeginBuild();
    engine::GameObject* layer = ui::CreateCanvas("PopupCanvas", 10);
    controller = layer->AddComponent<UIController>();
    house = ui::CreateStretched("House", ui::CreateCanvas("HouseCanvas", 6));
    house->SetActive(false);
    controller->capyHouseCanvas = house;
    skinShop = Screen<SkinPanel>("SkinPanel", layer);
    controller->skinPanel = skinShop;
    store = Screen<StorePanel>("StorePanel", layer);
    controller->storePanel = store;
    BuildRewardPopups(*controller, layer);
    engine::GameObject* cover = ui::CreateStretched("TransitionPanel", ui::CreateCanvas("Cover", 30));
    cover->SetActive(false);
    auto* transition = cover->AddComponent<TransitionPanel>();
    transition->showAnim = false;
    controller->transitionPanel = transition;
    engine_->EndBuild();
    panel = controller->rewardPanel.get();
    popup = controller->unlockItemPopup.get();
    Step(1);
  }

  // A screen the test opens and closes by switching it on and off.
  template <typename T>
  static T* Screen(const std::string& name, engine::GameObject* layer) {
    engine::GameObject* object = ui::CreateStretched(name, layer);
    object->SetActive(false);
    T* screen = object->AddComponent<T>();
    screen->showAnim = false;
    return screen;
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }
  // The added 0.5 rounds to the nearest frame: 0.08 s is 4.8 frames, 5.3 after adding, so five
  // frames run.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  // The index-th catalogue item that is only ever found, so nothing owns it at the start.
  ItemData Found(int index) const {
    // The count goes up only for Collect items, so Found(1) is the second of those and not the
    // second in the catalogue. With too few, the test fails and gets an empty item.
    int seen = 0;
    for (const ItemData& item : data->itemDatas) {
      if (item.unlocktype == ItemUnlockType::Collect && seen++ == index) return item;
    }
    ADD_FAILURE() << "the catalogue has fewer than " << index + 1 << " found items";
    return {};
  }

  Status StatusOf(const ItemData& item) {
    SaveDataItem* entry = ItemUnlocking::FindEntry(data->playerData, item.id);
    return entry ? entry->status : Status::Locked;
  }

  // Appends without looking for an earlier entry, so the item must not have one yet.
  void SetStatus(const ItemData& item, Status status) {
    SaveDataItem entry;
    entry.id = item.id;
    entry.name = item.name;
    entry.status = status;
    data->playerData.collections.push_back(entry);
  }

  // Ends the free first gift, so the next offer asks for a rewarded ad.
  void LaterGift() { data->playerData.isFirstTimeOpenGift = false; }

  // A skin-shop cell showing the item, in the open shop.
  ItemUI* Cell(const ItemData& item) {
    // The cell is a child of the shop, so the shop has to be switched on for the cell to be
    // active. Its button and icon are in place before SetData fills it.
    engine_->BeginBuild();
    engine::GameObject* object =
        ui::CreateUIObject(item.name, skinShop->gameObject(), ui::kCenter, ui::kCenter, {}, {200.0f, 200.0f});
    ui::AddButton(object);
    auto* cell = object->AddComponent<ItemUI>();
    cell->icon = ui::CreateImage("icon", object, {}, {150.0f, 150.0f});
    engine_->EndBuild();
    cell->SetData(item);
    return cell;
  }

  // The player closes the rewarded ad on screen, watched to its reward when done.
  void AnswerRewarded(bool done) {
    ASSERT_TRUE(SimulatedAds::Covering()) << "no rewarded ad was asked for";
    adSim->CloseAd(done);
  }
  int RewardedAsks() const { return adSim->Asked(platform::AdFormat::Rewarded); }
  int InterstitialAsks() const { return adSim->Asked(platform::AdFormat::Interstitial); }

  // Buttons grow in from zero scale, so an active button of zero width still counts as hidden.
  static bool Shown(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject()->activeInHierarchy() && button->transform().localScale().x > 0.0f;
  }

  // The mark is found by position as the second child of the claim button, so the order of its
  // children matters.
  bool AdMarkShown() const { return panel->claimBtn->gameObject()->GetChild(1)->activeSelf(); }

  bool Covering() const { return controller->transitionPanel->IsShowing(); }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
  DataManager* data = nullptr;
  UIController* controller = nullptr;
  engine::GameObject* house = nullptr;
  SkinPanel* skinShop = nullptr;
  StorePanel* store = nullptr;
  RewardPanel* panel = nullptr;
  UnlockItemPopup* popup = nullptr;
  std::unique_ptr<SimulatedAds> adSim;
  int reloads = 0;
};

// ---------------------------------------------------------------- the offer

TEST_F(RewardPanelTest, AFreshPlayersFirstGiftIsTakenWithOneTapAndNoWayToDecline) {
  ItemData item = Found(0);
  panel->Show(item);
  EXPECT_EQ(StatusOf(item), Status::HasUnlocked);
  EXPECT_FALSE(AdMarkShown());
  EXPECT_EQ(panel->nameTxt->text, item.displayname);
  // By 4 s a later gift would have had its No Thanks button for over a second, so its absence is
  // no matter of timing.
  StepSeconds(4.0);
  EXPECT_TRUE(Shown(panel->claimBtn));
  EXPECT_FALSE(Shown(panel->noThanksBtn));
  EXPECT_FALSE(controller->PressBack()) << "the back key has nothing to decline the first gift with";
  EXPECT_TRUE(panel->IsShowing());

  panel->claimBtn->Click();
  EXPECT_FALSE(data->playerData.isFirstTimeOpenGift);
  EXPECT_FALSE(panel->claimBtn->interactable);
  EXPECT_FALSE(SimulatedAds::Covering()) << "no ad for the first gift";
  // The steps of 0.15 s and 0.1 s end on either side of the handover at 0.2 s.
  StepSeconds(0.15);
  EXPECT_FALSE(popup->IsShowing()) << "handed over 0.2 s after the tap";
  StepSeconds(0.1);
  EXPECT_TRUE(popup->IsShowing());
  EXPECT_EQ(StatusOf(item), Status::HasClaim);
  StepSeconds(0.3);
  EXPECT_FALSE(panel->IsShowing());
}

TEST_F(RewardPanelTest, ALaterGiftShowsTheAdMarkAndTheNoThanksButtonTwoSecondsAfterTheClaimButton) {
  LaterGift();
  panel->Show(Found(0));
  EXPECT_TRUE(AdMarkShown());
  EXPECT_FALSE(Shown(panel->claimBtn));
  StepSeconds(0.5);
  EXPECT_TRUE(Shown(panel->claimBtn)) << "the pack lands after 0.15 s and the claim button grows 0.3 s later";
  // The claim button starts at 0.15 + 0.3 = 0.45 s and No Thanks two seconds later, at 2.45 s. The
  // checks fall at 2.35 s and 2.75 s.
  StepSeconds(1.85);
  EXPECT_FALSE(Shown(panel->noThanksBtn));
  StepSeconds(0.4);
  EXPECT_TRUE(Shown(panel->noThanksBtn));
  EXPECT_EQ(panel->backButton.get(), panel->noThanksBtn.get());
}

// Runs once with the ad closed early and once with it watched to the end.
class RewardPanelAdTest : public RewardPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RewardPanelAdTest, ALaterGiftIsHandedOverOnlyForAWatchedAd) {
  const bool watched = GetParam();
  LaterGift();
  ItemData item = Found(0);
  panel->Show(item);
  StepSeconds(1.0);
  panel->claimBtn->Click();
  AnswerRewarded(watched);
  EXPECT_EQ(RewardedAsks(), 1);
  StepSeconds(0.5);
  EXPECT_EQ(popup->IsShowing(), watched);
  EXPECT_EQ(StatusOf(item), watched ? Status::HasClaim : Status::HasUnlocked);
  if (!watched) {
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_TRUE(panel->claimBtn->IsInteractable()) << "the player may try the ad again";
  }
  EXPECT_FALSE(data->playerData.isFirstTimeOpenGift);
}

INSTANTIATE_TEST_SUITE_P(AdAnswers, RewardPanelAdTest, ::testing::Bool());

// An offer opened with an item alone logs "Show 1"; one opened from a shop cell logs "Show 2".
TEST_F(RewardPanelTest, EachShowWritesItsFormToTheLog) {
  std::vector<std::string> lines;
  engine::Log::SetObserver([&lines](engine::Log::Level, std::string_view line) { lines.emplace_back(line); });
  panel->Show(Found(0));
  engine::Log::SetObserver(nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Show 1"), lines.end());
}

TEST_F(RewardPanelTest, AnOfferNeverTakesBackAnItemAlreadyOwned) {
  struct Case {
    Status before;
    Status after;
  };
  const std::vector<Case> cases = {{Status::HasUnlocked, Status::HasUnlocked},
                                   {Status::HasClaim, Status::HasClaim},
                                   {Status::HasUsed, Status::HasUsed}};
  // Each case takes its own item, since SetStatus adds an entry; index 3 is the first item left
  // without one.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ItemData item = Found(static_cast<int>(i));
    SetStatus(item, cases[i].before);
    panel->Show(item);
    EXPECT_EQ(StatusOf(item), cases[i].after) << "case " << i;
  }
  ItemData fresh = Found(3);
  panel->Show(fresh);
  SaveDataItem* entry = ItemUnlocking::FindEntry(data->playerData, fresh.id);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->status, Status::HasUnlocked);
  EXPECT_EQ(entry->name, fresh.name);
  EXPECT_EQ(entry->type, fresh.type);
  EXPECT_EQ(entry->unlockType, fresh.unlocktype);
}

TEST_F(RewardPanelTest, TwoShowsInARowBindOnlyTheLastItemAndThePackLandsInItsPlace) {
  LaterGift();
  ItemData first = Found(0);
  ItemData second = Found(1);
  engine::Transform& pack = panel->pack->transform();
  // The resting place and size are read before the first Show, because the drop moves and squashes
  // the pack.
  const float restY = pack.rect.anchoredPosition.y;
  const engine::Vec2 restSize = pack.rect.sizeDelta;
  panel->Show(first);
  StepSeconds(0.08);  // the pack is halfway down and squashed
  panel->Show(second);
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(pack.rect.anchoredPosition.y, restY);
  EXPECT_FLOAT_EQ(pack.rect.sizeDelta.y, restSize.y);
  EXPECT_FLOAT_EQ(panel->pack->color.a, 1.0f);

  // One click has to ask for one ad and hand over only the second item, which fails if the first
  // Show's click handler is still bound.
  panel->claimBtn->Click();
  AnswerRewarded(true);
  EXPECT_EQ(RewardedAsks(), 1);
  StepSeconds(0.3);
  EXPECT_EQ(StatusOf(second), Status::HasClaim);
  EXPECT_EQ(StatusOf(first), Status::HasUnlocked);
  EXPECT_EQ(popup->nameItemTxt->text, "") << "the name shows once the gift has opened";
  StepSeconds(3.0);
  EXPECT_EQ(popup->nameItemTxt->text, second.displayname);
}

// ---------------------------------------------------------------- declining

TEST_F(RewardPanelTest, NoThanksReloadsBehindTheCoverWhichAsksForAnInterstitial) {
  LaterGift();
  ItemData item = Found(0);
  panel->Show(item);
  StepSeconds(3.0);
  panel->noThanksBtn->Click();
  EXPECT_TRUE(Covering());
  EXPECT_EQ(InterstitialAsks(), 0);
  // The reload comes about three seconds after the click: none by 2.9 s, one by 3.1 s, with the
  // interstitial asked for by then.
  StepSeconds(2.9);
  EXPECT_EQ(reloads, 0);
  StepSeconds(0.2);
  EXPECT_EQ(InterstitialAsks(), 1);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(StatusOf(item), Status::HasUnlocked) << "a declined item can be taken later";
}

TEST_F(RewardPanelTest, TheBackKeyDeclinesOnceTheNoThanksButtonIsUp) {
  LaterGift();
  panel->Show(Found(0));
  // One second is before the No Thanks button arrives at about 2.45 s, three seconds is after it.
  StepSeconds(1.0);
  EXPECT_FALSE(controller->PressBack());
  StepSeconds(2.0);
  EXPECT_TRUE(controller->PressBack());
  EXPECT_TRUE(Covering());
}

TEST_F(RewardPanelTest, NoThanksOverTheSkinShopOrTheHouseOnlyHidesThePanel) {
  for (bool overHouse : {false, true}) {
    SCOPED_TRACE(overHouse ? "over the house" : "over the skin shop");
    LaterGift();
    skinShop->gameObject()->SetActive(!overHouse);
    house->SetActive(overHouse);
    panel->Show(Found(0));
    EXPECT_EQ(panel->fromCapyHouse, overHouse);
    // The house is switched off while the offer is up, so finding it on at the end proves that it
    // was turned back on.
    house->SetActive(false);
    StepSeconds(3.0);
    panel->noThanksBtn->Click();
    // Four seconds outlast the three that a reload waits behind the cover, so a wrong reload would
    // be counted.
    StepSeconds(4.0);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_FALSE(Covering());
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(house->activeSelf(), overHouse) << "the house layer comes back when the offer came from there";
    skinShop->gameObject()->SetActive(false);
  }
}

// ---------------------------------------------------------------- the unlock popup

TEST_F(RewardPanelTest, AfterTheRewardPanelTheUnlockPopupPresentsTheItemAndReloadsAboutSixSecondsLater) {
  ItemData item = Found(0);
  panel->Show(item);
  StepSeconds(1.0);
  panel->claimBtn->Click();
  // The popup opens 0.2 s after the click, so here it has been up for about 0.05 s; the times
  // below add to that.
  StepSeconds(0.25);
  ASSERT_TRUE(popup->IsShowing());
  EXPECT_FALSE(popup->fromCapyHouse);
  EXPECT_FALSE(popup->iconGo->activeSelf());
  EXPECT_TRUE(popup->vfxOpenGift->isPlaying());

  StepSeconds(3.0);
  EXPECT_TRUE(popup->iconGo->activeInHierarchy());
  EXPECT_EQ(popup->nameItemTxt->text, item.displayname);
  EXPECT_EQ(popup->itemIcon->sprite.name(), "IconShop/" + item.name);
  EXPECT_EQ(popup->iconCanvas->parent()->GetChild(popup->iconCanvas->parent()->childCount() - 1),
            popup->iconCanvas.get())
      << "the icon is drawn above the gift burst";
  EXPECT_EQ(StatusOf(item), Status::HasClaim) << "the item form does not put the item on";

  // At 5.85 s after opening there is no cover yet, at 6.15 s there is, and the reload follows
  // about three seconds behind it. Unlike a declined offer, it asks for no interstitial.
  StepSeconds(2.8);
  EXPECT_FALSE(Covering());
  StepSeconds(0.3);
  EXPECT_TRUE(Covering());
  StepSeconds(3.1);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(InterstitialAsks(), 0);
}

TEST_F(RewardPanelTest, AnItemTakenFromAShopCellIsPutOnThroughTheCellWhenThePresentationEnds) {
  ItemData item = Found(0);
  // The item is unlocked beforehand so that a click on its cell opens the offer. The first gift is
  // still free, which is why no ad is answered here.
  SetStatus(item, Status::HasUnlocked);
  skinShop->gameObject()->SetActive(true);
  ItemUI* cell = Cell(item);
  std::vector<std::string> lines;
  engine::Log::SetObserver([&lines](engine::Log::Level, std::string_view line) { lines.emplace_back(line); });
  cell->OnBtnItemClicked();
  engine::Log::SetObserver(nullptr);
  ASSERT_TRUE(panel->IsShowing());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Show 2"), lines.end());
  ASSERT_TRUE(cell->icon->sprite.loaded());
  EXPECT_EQ(panel->rewardIcon->sprite, cell->icon->sprite) << "the cell's own icon";
  StepSeconds(1.0);
  panel->claimBtn->Click();
  StepSeconds(0.25);
  ASSERT_TRUE(popup->IsShowing());
  EXPECT_EQ(StatusOf(item), Status::HasClaim);
  StepSeconds(5.85);  // the popup has been open for 5.9 s
  EXPECT_EQ(StatusOf(item), Status::HasClaim);
  EXPECT_FALSE(ItemUnlocking::IsWorn(data->playerData, item));
  // Putting the item on waits for the end of the presentation, at about six seconds: not yet at
  // 5.9 s, done at 6.1 s.
  StepSeconds(0.2);
  EXPECT_EQ(StatusOf(item), Status::HasUsed);
  EXPECT_TRUE(ItemUnlocking::IsWorn(data->playerData, item));
  EXPECT_TRUE(Covering()) << "only the store and the house keep the scene";
}

TEST_F(RewardPanelTest, TheUnlockPopupOverTheStoreOrFromTheHouseDoesNotReload) {
  for (bool fromHouse : {false, true}) {
    SCOPED_TRACE(fromHouse ? "from the house" : "over the store");
    store->gameObject()->SetActive(!fromHouse);
    house->SetActive(false);
    // The second round takes another item, since the first already has an entry from the round
    // before.
    ItemData item = Found(fromHouse ? 1 : 0);
    popup->Show(item, fromHouse);
    EXPECT_EQ(popup->fromCapyHouse, fromHouse);
    EXPECT_EQ(StatusOf(item), Status::HasClaim) << "a traded item joins the collection as owned";
    StepSeconds(6.5);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(Covering());
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(house->activeSelf(), fromHouse);
    store->gameObject()->SetActive(false);
  }
}

// Presenting an item marks it as owned, but one that is already worn must not be set back to
// HasClaim.
TEST_F(RewardPanelTest, TheUnlockPopupKeepsAWornItemWorn) {
  ItemData item = Found(0);
  SetStatus(item, Status::HasUsed);
  store->gameObject()->SetActive(true);
  popup->Show(item, false);
  EXPECT_EQ(StatusOf(item), Status::HasUsed);
}

}  // namespace
