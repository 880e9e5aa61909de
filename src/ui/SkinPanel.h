#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/ItemTypes.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "ui/BasePanel.h"
#include "ui/PageSwiper.h"
#include "ui/TabBtn.h"
#include "ui/TabGroup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class ItemUI;
struct ItemData;

// The skin shop: every catalogue item in five tabs, one per item type, sixteen cells to a
// page. Locked items show how they are obtained, unlocked ones are offered in the reward
// panel, owned ones are put on at once.
class SkinPanel : public BasePanel {
  ENGINE_COMPONENT(SkinPanel, BasePanel)

 public:
  static constexpr int kItemsPerPage = 16;
  static constexpr int kTypeCount = 5;
  static constexpr float kCameraInSeconds = 0.5f;
  static constexpr float kCameraOutSeconds = 1.0f;

  // How far below the capybara the main camera looks while the shop is open, world units.
  float cameraDrop = 7.0f;

  engine::Ref<engine::Button> rdBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::PrefabPtr itemPrefab;
  engine::PrefabPtr tabPrefab;
  engine::Ref<engine::GameObject> tabTrf;
  engine::PrefabPtr tabSelectedPoint;
  engine::Ref<engine::GameObject> tabPointsTrf;
  engine::Ref<engine::GameObject> mainPanel;
  engine::Ref<engine::GameObject> infoItemPopup;
  engine::Ref<engine::Text> itemNameTxt;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Button> buyFromShopBtn;
  // The hint's progress bar; its parent is the bar's group.
  engine::Ref<engine::Image> processImg;
  engine::Ref<engine::Text> descriptionTxt;

  // Found among its children at creation.
  engine::Ref<PageSwiper> pageItem;
  engine::Ref<TabGroup> tabGroup;

  bool isFirstTimeInit = true;
  // The cells of each type index (0 PlayerSkin … 4 Item), in catalogue order.
  std::map<int, std::vector<engine::Ref<ItemUI>>> itemsUI;
  engine::Ref<ItemUI> curItemClicked;
  // The current tab; the tab sets it when tapped.
  engine::Ref<TabBtn> curTabBtnClicked;

  // The run's side of putting an item on (the capybara's skin, accessory and tool, the
  // blocks' skin, the theme), connected by the scene. The record is written before it runs.
  std::function<void(ItemType type, const std::string& name)> putOnRun;
  // Where the capybara stands (world y), connected by the scene; nullopt when there is none.
  std::function<std::optional<float>()> capybaraHeight;
  // Opens the store, connected by the scene.
  std::function<void()> showStore;

  void Show() override;
  void Hide() override;

  void Init();
  void OnBtnCloseClicked();
  void OnBtnBuyFromShopClicked();
  void OnBtnRdClicked();
  void ShowInfoItem(ItemUI* itemUI);
  void ResetButtonState();
  void SetNotifiTabBtn();
  // Wears the item: writes it into the record by its type, lets the run show it and
  // refreshes the home screen's avatar.
  void PutOn(ItemType type, const std::string& name);

  bool IsInfoShowing() const;
  TabBtn* TabFor(ItemType type) const;
  static int TypeIndex(ItemType type) { return static_cast<int>(type) - static_cast<int>(ItemType::PlayerSkin); }
  static ItemType TypeAt(int index) { return static_cast<ItemType>(index + static_cast<int>(ItemType::PlayerSkin)); }

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void BuildGrid();
  void BuildPages(int typeIndex, const std::vector<const ItemData*>& items);
  void ShowGrid();
  void ShowHint(const ItemUI& itemUI);
  void ShowHintIcon(const ItemUI& itemUI);
  void MoveCamera(float height, float seconds);
  void ShowHomeScreen(bool shown);

  // The room the hint's icon is fitted into, taken from the layout the first time.
  engine::Vec2 hintIconBox_{};
  bool hintIconBoxKnown_ = false;
};
