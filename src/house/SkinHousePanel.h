#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class SkeletonGraphic;
class Text;
}  // namespace engine
class CapyIndoor;
class SkinHouseItem;
struct ItemData;

// The outfit editor: a resident is dressed with the skins, accessories and tools the player
// owns, shown on a preview capybara; locked items say how they are obtained.
class SkinHousePanel : public BasePanel {
  ENGINE_COMPONENT(SkinHousePanel, BasePanel)

 public:
  static constexpr int kItemsPerPage = 16;

  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::GameObject> mainPanel;
  engine::Ref<engine::GameObject> infoItemPopup;
  std::vector<engine::Ref<engine::Button>> tabButtons;
  std::vector<engine::Ref<engine::GameObject>> tabNotis;
  engine::Sprite activeTab;
  engine::Sprite inactiveTab;
  engine::PrefabPtr itemTemplate;
  engine::PrefabPtr pageTemplate;
  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::GameObject> navigator;
  engine::PrefabPtr pagePoint;
  // The page arrows: the pages of a tab are turned one at a time.
  engine::Ref<engine::Button> nextPageButton;
  engine::Ref<engine::Button> previousPageButton;
  engine::Ref<engine::SkeletonGraphic> capy;
  engine::Ref<engine::SkeletonGraphic> acc;
  engine::Ref<engine::SkeletonGraphic> tool;
  engine::Ref<engine::Text> itemNameTxt;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Button> buyFromShopBtn;
  engine::Ref<engine::Image> processImg;
  engine::Ref<engine::Text> descriptionTxt;
  std::vector<std::vector<engine::Ref<engine::GameObject>>> tabGroups;
  std::map<int, std::vector<engine::Ref<SkinHouseItem>>> items;
  bool initialized = false;
  engine::Ref<CapyIndoor> edittingCapy;

  void Show(CapyIndoor* chosenCapy);
  void Init();
  void ResetButtonState();
  void ChangeOutfit(const std::string& skinName, const std::string& accName, const std::string& toolName, bool opening);
  void ShowInfoItem(const ItemData& data);
  void SelectTab(int tab);
  void TurnPage(int step);
  void OnCloseClicked();
  void OnBuyFromShopClicked();
  bool infoShowing() const;

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  std::vector<const ItemData*> TabItems(int tab) const;
  void BuildTab(int tab);
  void ShowPage();
  bool listening_ = false;
  int tab_ = 0;
  int page_ = 0;
};
