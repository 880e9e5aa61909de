#pragma once

#include <gtest/gtest.h>

#include "common/LogLines.h"
#include "common/TestDataFolder.h"

#include <filesystem>
#include <memory>
#include <optional>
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
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/UIBuild.h"
#include "engine/WallClock.h"
#include "modes/StorePanel.h"
#include "scenes/StoreInterface.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/UIController.h"
#include "ui/UnlockItemPopup.h"

// Remembers what it was shown with, then presents it as the game's popup does.
class RecordingUnlockPopup : public UnlockItemPopup {
  ENGINE_COMPONENT(RecordingUnlockPopup, UnlockItemPopup)

 public:
  using UnlockItemPopup::Show;
  void Show(const ItemData& data, bool fromCapyHouse) override {
    shownItems.push_back(data);
    shownFromHouse.push_back(fromCapyHouse);
    UnlockItemPopup::Show(data, fromCapyHouse);
  }
  std::vector<ItemData> shownItems;
  std::vector<bool> shownFromHouse;
};

// The game's store, built by its own builder, over a home screen with the store and event
// badges, a house layer and the unlock popup; a pinned wall clock; the game's ads over the
// simulated ad network; a "Gameplay" scene to reload into that counts its loads.
class StoreTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  // 2026-03-01 10:00:00 UTC.
  static constexpr std::int64_t kNow = 1772359200;

  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-store");
    engine::Resources::SetRoot(CAPY_ASSET_DIR);
    engine::Resources::AddRoot(CAPY_BINARY_DIR "/generated/assets");
    engine::Audio::OpenSilent();
    engine::Random::Seed(11);
    engine_ = std::make_unique<engine::Engine>();
    adSim = std::make_unique<SimulatedAds>();
    // Pinned once the ads have started, so that their frames do not move it.
    engine::WallClock::Pin(std::chrono::system_clock::time_point(std::chrono::seconds(kNow)));
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine::DontDestroyOnLoad(data->gameObject());
  }

  void TearDown() override {
    adSim.reset();
    engine_.reset();
    engine::WallClock::Unpin();
    engine::Input::Reset();
    engine::Audio::Close();
    CloseTestDataFolder(folder_);
  }

  // Each case of a table starts from a fresh engine, record and clock.
  void Restart(bool first) {
    if (first) return;
    TearDown();
    SetUp();
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  static NotifiBtn* MakeBadgeButton(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* object = engine::ui::CreateUIObject(name, parent);
    engine::ui::AddImage(object);
    engine::ui::CreateUIObject("Badge", object);
    return object->AddComponent<NotifiBtn>();
  }

  void BuildStore() {
    reloads = 0;
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterScene("Gameplay", [this](engine::Scene&) { ++reloads; });
    engine.BeginBuild();
    engine::GameObject* layer = engine::ui::CreateCanvas("MainCanvas", 5);
    ui = layer->AddComponent<UIController>();
    engine::GameObject* screen = engine::ui::CreateStretched("HomeScreenPanel", layer);
    screen->SetActive(false);
    home = screen->AddComponent<HomeScreenPanel>();
    home->showAnim = false;
    home->shopBtn = MakeBadgeButton("shopBtn", screen);
    home->eventBtn = MakeBadgeButton("eventBtn", screen);
    ui->homeScreenPanel = home;
    house = engine::ui::CreateCanvas("CapyHouseCanvas", 6);
    house->SetActive(false);
    ui->capyHouseCanvas = house;
    engine::GameObject* popups = engine::ui::CreateCanvas("PopupCanvas", 10);
    ::BuildStore(*ui, popups);
    engine::GameObject* holder = engine::ui::CreateStretched("UnlockItemPopupHolder", popups);
    engine::ui::CreateDim(holder)->gameObject()->SetActive(false);
    engine::GameObject* popupObject = engine::ui::CreateUIObject("UnlockItemPopup", holder);
    popupObject->SetActive(false);
    unlockPopup = popupObject->AddComponent<RecordingUnlockPopup>();
    unlockPopup->showAnim = false;
    ui->unlockItemPopup = unlockPopup;
    ui->goldPrefab = std::make_shared<engine::Prefab>(engine::Prefab{"FlyingGold", [](engine::GameObject& root) {
                                                                       root.transform().isRect = true;
                                                                       engine::ui::AddImage(&root);
                                                                     }});
    engine.EndBuild();
    store = static_cast<StorePanel*>(ui->storePanel.get());
    Step(2);
  }

  // Opens the store and waits until the capybara has reached the machine and it has started.
  void OpenReady() {
    store->Show();
    StepSeconds(StorePanel::kCharacterRunSeconds + 1.0);
  }

  // The player closes the rewarded ad on screen, watched to its reward when done.
  void AnswerRewarded(bool done) {
    ASSERT_TRUE(SimulatedAds::Covering()) << "no rewarded ad was asked for";
    adSim->CloseAd(done);
  }

  void Trade() {
    ASSERT_TRUE(store->tradeBtn->IsInteractable()) << "the trade button is off";
    store->tradeBtn->Click();
    StepSeconds(1.5);
  }

  // The player's record before the store opens.
  void SetLadder(std::vector<ShopData> ladder) { data->shopDatas = std::move(ladder); }
  void SetGold(int gold) { data->playerData.gold = gold; }

  int ShopItemCount() const {
    int count = 0;
    for (const ItemData& item : data->itemDatas) count += item.unlocktype == ItemUnlockType::Shop ? 1 : 0;
    return count;
  }
  void OwnEveryShopItem() {
    for (const ItemData& item : data->itemDatas) {
      if (item.unlocktype != ItemUnlockType::Shop) continue;
      data->playerData.collections.push_back(SaveDataItem{
          item.id, item.name, item.displayname, SaveDataItem::ItemStatus::HasClaim, item.type, item.unlocktype});
    }
  }
  const SaveDataItem* Entry(int id) const {
    for (const SaveDataItem& entry : data->playerData.collections) {
      if (entry.id == id) return &entry;
    }
    return nullptr;
  }

  static std::string Text(const engine::Ref<engine::Text>& label) { return label ? label->text : std::string(); }
  static bool Shown(const engine::GameObject* object) { return object && object->activeSelf(); }

  DataManager* data = nullptr;
  UIController* ui = nullptr;
  HomeScreenPanel* home = nullptr;
  StorePanel* store = nullptr;
  RecordingUnlockPopup* unlockPopup = nullptr;
  engine::GameObject* house = nullptr;
  std::unique_ptr<SimulatedAds> adSim;
  int reloads = 0;
  LogLines log;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};
