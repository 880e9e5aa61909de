/*
 * Sets up a silent engine with a temporary data folder, builds the skin shop in it and offers
 * helpers to tap cells and read the outcome. A test calls BuildShop, adjusts the record if needed,
 * then calls Open, which creates the cells that Cell and Tap look for. Calls the shop would make
 * to the run or the store end up in worn and storeOpened.
 */
#pragma once

#include <gtest/gtest.h>

#include "common/GameAssets.h"
#include "common/TestDataFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteLibrary.h"
#include "engine/UIBuild.h"
#include "scenes/ShopInterface.h"
#include "ui/ItemUI.h"
#include "ui/SkinPanel.h"
#include "ui/TabBtn.h"
#include "ui/UIController.h"

// The shop as the game builds it, on a canvas of its own with a screen manager and a data
// manager, but no run and no home screen: what the run is told to wear is recorded instead.
class SkinShopTest : public ::testing::Test {
 protected:
  using Status = SaveDataItem::ItemStatus;
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    folder_ = OpenTestDataFolder("capy-shop");
    UseGameAssets();
    engine::Audio::OpenSilent();
    engine_ = std::make_unique<engine::Engine>();
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    // Whatever the manager does in its first frame is over before BuildShop puts in the test's own
    // data.
    Step(1);
  }

  void TearDown() override {
    // The observer may refer to locals of the finished test, so it goes before the engine's
    // destruction can log anything.
    engine::Log::SetObserver(nullptr);
    engine_.reset();
    engine::Input::Reset();
    engine::Audio::Close();
    engine::Resources::RemoveRoot(CAPY_BINARY_DIR "/generated/assets");
    CloseTestDataFolder(folder_);
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }

  // The shop with the given catalogue and collection; the grid is built when it opens.
  void BuildShop(std::vector<ItemData> catalogue, std::vector<SaveDataItem> collection) {
    engine::Engine& engine = engine::Engine::Current();
    engine.BeginBuild();
    engine::GameObject* layer = engine::ui::CreateCanvas("PopupCanvas", 10);
    ui = layer->AddComponent<UIController>();
    BuildSkinShop(*ui, layer);
    engine.EndBuild();
    Step(1);
    shop = ui->skinPanel.get();
    // Without the animation, one frame is enough after showing or hiding the shop.
    shop->showAnim = false;
    shop->putOnRun = [this](ItemType type, const std::string& name) { worn.emplace_back(type, name); };
    shop->showStore = [this] { ++storeOpened; };
    data->itemDatas = std::move(catalogue);
    data->playerData.collections = std::move(collection);
  }

  void Open() {
    shop->Show();
    Step(1);
  }

  static ItemData Item(int id, const std::string& name, ItemType type,
                       ItemUnlockType unlock = ItemUnlockType::HighestScore, int count = 100) {
    ItemData item;
    item.id = id;
    item.name = name;
    item.type = type;
    item.unlocktype = unlock;
    item.count = count;
    item.displayname = "Item " + name;
    return item;
  }

  // n capybara skins "cat_1" … named like the game's, so they have icons.
  static std::vector<ItemData> Skins(int n) {
    std::vector<ItemData> skins;
    for (int k = 1; k <= n; ++k) skins.push_back(Item(k, "cat_" + std::to_string(k), ItemType::PlayerSkin));
    return skins;
  }

  static SaveDataItem Entry(int id, const std::string& name, Status status, ItemType type = ItemType::PlayerSkin) {
    // The name also serves as display name, and the unlock type is fixed whatever the catalogue
    // says.
    return SaveDataItem{id, name, name, status, type, ItemUnlockType::HighestScore};
  }

  ItemUI* Cell(const std::string& name) const {
    // Goes through every tab, visible or not; a miss fails the test and returns null.
    for (const auto& [index, cells] : shop->itemsUI) {
      for (const engine::Ref<ItemUI>& cell : cells) {
        if (cell && cell->data.name == name) return cell.get();
      }
    }
    ADD_FAILURE() << "no cell " << name;
    return nullptr;
  }

  // A tap on the cell's button, as the player makes it.
  void Tap(const std::string& name) {
    ItemUI* cell = Cell(name);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->btn);
    cell->btn->Click();
    Step(1);
  }

  void SelectTab(ItemType type) {
    TabBtn* tab = shop->TabFor(type);
    ASSERT_NE(tab, nullptr);
    tab->Click();
    Step(1);
  }

  bool TabBadge(ItemType type) const {
    TabBtn* tab = shop->TabFor(type);
    // Looks at the icon's own switch, so hidden parents do not matter, whereas Shown needs all of
    // them active.
    return tab && tab->notifiIcon && tab->notifiIcon->activeSelf();
  }

  static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

  Status RecordStatus(int id) {
    for (const SaveDataItem& entry : data->playerData.collections) {
      if (entry.id == id) return entry.status;
    }
    // No entry reads as Locked, the same as an entry with that status.
    return Status::Locked;
  }

  // The engine owns these objects, so the pointers are valid only until TearDown; ui and shop are
  // null before BuildShop.
  DataManager* data = nullptr;
  UIController* ui = nullptr;
  SkinPanel* shop = nullptr;
  std::vector<std::pair<ItemType, std::string>> worn;
  int storeOpened = 0;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};
