/*
 * Runs the item shop: a grid of cells divided into tabs by item type and into pages, and a hint
 * view that takes the grid's place. Show moves the camera towards the capybara, hides the home
 * screen and topbar and prepares the grid; Hide sends the camera back to height 0 and shows those
 * panels again. Cells are built from the catalogue on the first show and kept in itemsUI by type
 * index, which the badges, the refresh and the random pick all read. PutOn stores a choice in the
 * player's record before passing it on to the run and the home screen.
 */
#include "ui/SkinPanel.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/ItemUnlocking.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/SoundController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/ItemUI.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

namespace {

using Status = SaveDataItem::ItemStatus;

void PlayTap() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
}

void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Scales a picture to the largest size that fits the box without distorting it. A 200 by 100
// picture in a 100 by 100 box gets the scale min(0.5, 1) = 0.5 and comes out 100 by 50. Sides
// count as at least 1, so an empty picture does not divide by zero.
engine::Vec2 FitInto(const engine::Sprite& picture, engine::Vec2 box) {
  float width = static_cast<float>(std::max(picture.width(), 1));
  float height = static_cast<float>(std::max(picture.height(), 1));
  float scale = std::min(box.x / width, box.y / height);
  return {width * scale, height * scale};
}

// Both states count as owned: an item that is merely claimed can be picked as well as one in use.
bool Owned(Status status) { return status == Status::HasClaim || status == Status::HasUsed; }

}  // namespace

void SkinPanel::Awake() {
  pageItem = gameObject()->GetComponentInChildren<PageSwiper>(true);
  tabGroup = gameObject()->GetComponentInChildren<TabGroup>(true);
  if (rdBtn) rdBtn->onClick.AddListener([this] { OnBtnRdClicked(); });
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
  if (buyFromShopBtn) buyFromShopBtn->onClick.AddListener([this] { OnBtnBuyFromShopClicked(); });
}

// ---------------------------------------------------------------- showing and hiding

void SkinPanel::Show() {
  BasePanel::Show();
  // The hook may be unset or may have no height to give; in both cases the camera stays where it
  // is.
  std::optional<float> capybara = capybaraHeight ? capybaraHeight() : std::nullopt;
  if (capybara) MoveCamera(*capybara - cameraDrop, kCameraInSeconds);
  ShowHomeScreen(false);
  // The store button leaves the shop with its hint open; the shop opens on its grid again.
  ShowGrid();
  Init();
}

void SkinPanel::Hide() {
  BasePanel::Hide();
  MoveCamera(0.0f, kCameraOutSeconds);
  UIController::Instance()->SetNotifiCollectionBtn();
  ShowHomeScreen(true);
}

void SkinPanel::MoveCamera(float height, float seconds) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // Closing the shop while the opening move still runs would leave two tweens pulling the camera
  // to different heights, so the old one is ended first. This ends every tween on the camera
  // object, not just the height.
  engine::Engine::Current().tweens().KillTweensOf(camera->gameObject());
  engine::tween::MoveY(camera->gameObject(), height, seconds);
}

void SkinPanel::ShowHomeScreen(bool shown) {
  UIController* ui = UIController::Instance();
  // The casts give both pointers the same type, which the braced list needs in order to be looped
  // over.
  for (BasePanel* panel :
       {static_cast<BasePanel*>(ui->homeScreenPanel.get()), static_cast<BasePanel*>(ui->topbarPanel.get())}) {
    if (!panel) continue;
    if (shown) {
      panel->Show();
    } else {
      panel->Hide();
    }
  }
}

// Works in two steps: from the hint it goes back to the grid, and from the grid it leaves the
// shop.
void SkinPanel::OnBtnCloseClicked() {
  PlayTap();
  if (IsInfoShowing()) {
    ShowGrid();
    return;
  }
  Hide();
}

void SkinPanel::OnBtnBuyFromShopClicked() {
  // Hide brings the home screen and topbar back, so they are already shown when the store is asked
  // to open.
  Hide();
  PlayTap();
  if (showStore) showStore();
}

void SkinPanel::ShowGrid() {
  SetShown(infoItemPopup.get(), false);
  SetShown(mainPanel.get(), true);
}

bool SkinPanel::IsInfoShowing() const { return infoItemPopup && infoItemPopup->activeSelf(); }

// ---------------------------------------------------------------- the grid

void SkinPanel::Init() {
  // The cells survive closing the shop, so building them again would double the grid; later shows
  // refresh the existing ones.
  if (isFirstTimeInit) {
    BuildGrid();
    isFirstTimeInit = false;
  } else {
    ResetButtonState();
  }
  SetNotifiTabBtn();
  // Each show starts on the player skin tab. The click comes last so that the tab's pages exist by
  // then, even on the first show.
  if (TabBtn* first = TabFor(ItemType::PlayerSkin)) first->Click();
}

void SkinPanel::BuildGrid() {
  DataManager* dataManager = DataManager::Instance();
  if (!itemPrefab || !tabPrefab || !tabTrf) return;
  for (int index = 0; index < kTypeCount; ++index) {
    // Holds pointers into the catalogue, which are used up by BuildPages within this pass and not
    // kept. Catalogue order is kept, and a type without items gets no pages.
    std::vector<const ItemData*> items;
    for (const ItemData& item : dataManager->itemDatas) {
      if (item.type == TypeAt(index)) items.push_back(&item);
    }
    if (!items.empty()) BuildPages(index, items);
  }
}

void SkinPanel::BuildPages(int typeIndex, const std::vector<const ItemData*>& items) {
  TabBtn* tab = TabFor(TypeAt(typeIndex));
  if (!tab) {
    // Pages without a tab would show under every tab.
    engine::Log::Errorf("The skin shop has no tab for item type {}", static_cast<int>(TypeAt(typeIndex)));
    return;
  }
  std::vector<engine::Ref<ItemUI>>& cells = itemsUI[typeIndex];
  // Each pass makes one page. If kItemsPerPage were 9, 20 items would give pages starting at 0, 9
  // and 18, and the last would stop at 20 with two cells.
  for (std::size_t first = 0; first < items.size(); first += kItemsPerPage) {
    engine::GameObject* page = engine::Instantiate(*tabPrefab, tabTrf.get());
    tab->tabTarget.emplace_back(page);
    std::size_t end = std::min(items.size(), first + kItemsPerPage);
    for (std::size_t k = first; k < end; ++k) {
      engine::GameObject* cellObject = engine::Instantiate(*itemPrefab, page);
      ItemUI* cell = cellObject->GetComponent<ItemUI>();
      // An object without an ItemUI stays on the page but is left out of cells, so the refresh,
      // the badges and the random pick pass it by.
      if (!cell) continue;
      cell->skinPanel = this;
      cell->SetData(*items[k]);
      cells.emplace_back(cell);
    }
    // One point is made per page, in page order, so a point and its page have the same index in
    // the tab's two lists.
    if (tabSelectedPoint && tabPointsTrf) {
      tab->tabPointTarget.emplace_back(engine::Instantiate(*tabSelectedPoint, tabPointsTrf.get()));
    }
  }
}

// Hands each cell the item it already holds. Init relies on this to bring the grid up to date on
// later shows, and OnBtnRdClicked after changing what is worn.
void SkinPanel::ResetButtonState() {
  for (auto& [index, cells] : itemsUI) {
    for (engine::Ref<ItemUI>& cell : cells) {
      if (cell) cell->SetData(cell->data);
    }
  }
}

void SkinPanel::SetNotifiTabBtn() {
  for (const auto& [index, cells] : itemsUI) {
    TabBtn* tab = TabFor(TypeAt(index));
    if (!tab || !tab->notifiIcon) continue;
    // One waiting cell is enough to light the tab's badge, and the badge goes out once none is
    // left.
    bool waiting = std::any_of(cells.begin(), cells.end(),
                               [](const engine::Ref<ItemUI>& cell) { return cell && cell->IsWaiting(); });
    tab->notifiIcon->SetActive(waiting);
  }
}

// Gives the first tab of the type, or null when there is no tab group or no match, so callers must
// check.
TabBtn* SkinPanel::TabFor(ItemType type) const {
  if (!tabGroup) return nullptr;
  for (const engine::Ref<TabBtn>& tab : tabGroup->tabs) {
    if (tab && tab->tabType == type) return tab.get();
  }
  return nullptr;
}

// ---------------------------------------------------------------- wearing

// Only items of the tab's catalogue count: an entry the catalogue no longer knows stays in
// the record but is never put on.
void SkinPanel::OnBtnRdClicked() {
  PlayTap();
  if (!curTabBtnClicked) return;
  // Uses find because indexing with brackets would add an empty entry for a type that has no
  // cells.
  auto found = itemsUI.find(TypeIndex(curTabBtnClicked->tabType));
  if (found == itemsUI.end()) return;
  std::vector<ItemUI*> owned;
  for (const engine::Ref<ItemUI>& cell : found->second) {
    if (cell && Owned(cell->CurrentStatus())) owned.push_back(cell.get());
  }
  if (owned.empty()) return;
  // owned is not empty here, so the range holds at least one index. The pick stays valid through
  // the refresh below, which updates cells without rebuilding them.
  ItemUI* pick = owned[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(owned.size())))];
  PutOn(pick->type, pick->data.name);
  // The grid follows what is worn now, so the cell worn before can be tapped to go back to it.
  ResetButtonState();
  pick->Select();
}

// The record is written first, so that the run hook and the home screen's avatar find the new
// choice already stored.
void SkinPanel::PutOn(ItemType type, const std::string& name) {
  DataManager* dataManager = DataManager::Instance();
  PlayerData& record = dataManager->playerData;
  switch (type) {
    case ItemType::AccessorySkin:
      record.ACCESSORY_SKIN = name;
      break;
    case ItemType::TofuSkin:
      record.TOFU_SKIN = name;
      break;
    case ItemType::PlayerSkin:
      record.PLAYER_SKIN = name;
      break;
    case ItemType::Theme:
      record.THEME = name;
      break;
    // Any type not named above ends up in TOOL, so a new item type with its own slot in the record
    // needs a case of its own.
    default:
      record.TOOL = name;
      break;
  }
  if (putOnRun) putOnRun(type, name);
  UIController* ui = UIController::Instance();
  HomeScreenPanel* home = ui->homeScreenPanel.get();
  if (home && home->dataManager) home->UpdateAvatar();
}

// ---------------------------------------------------------------- the hint

void SkinPanel::ShowInfoItem(ItemUI* itemUI) {
  if (!itemUI) return;
  SetShown(mainPanel.get(), false);
  SetShown(infoItemPopup.get(), true);
  if (itemNameTxt) itemNameTxt->text = itemUI->displayName;
  ShowHintIcon(*itemUI);
  ShowHint(*itemUI);
}

void SkinPanel::ShowHintIcon(const ItemUI& itemUI) {
  if (!icon) return;
  // The box is read once, before the first fit overwrites sizeDelta. Otherwise fits would build on
  // each other: after a 200 by 100 picture turned a 100 by 100 box into 100 by 50, a 100 by 200
  // picture would shrink to 25 by 50 instead of 50 by 100.
  if (!hintIconBoxKnown_) {
    hintIconBox_ = icon->transform().rect.sizeDelta;
    hintIconBoxKnown_ = true;
  }
  engine::Sprite picture = itemUI.IconSprite();
  icon->sprite = picture;
  // A picture that is not loaded hides the icon, and its size is left alone.
  icon->gameObject()->SetActive(picture.loaded());
  if (picture.loaded()) icon->transform().rect.sizeDelta = FitInto(picture, hintIconBox_);
}

// A type without a hint shows none at all rather than the previous item's.
void SkinPanel::ShowHint(const ItemUI& itemUI) {
  DataManager* dataManager = DataManager::Instance();
  // Without a data manager the hint is worked out for a blank player record.
  ItemUnlocking::UnlockHint hint =
      dataManager ? dataManager->GetUnlockHint(itemUI.data) : ItemUnlocking::HintFor(PlayerData{}, itemUI.data);
  // The bar is the fill image's parent, so switching it hides the frame and the fill together.
  engine::GameObject* bar = processImg ? processImg->gameObject()->parent() : nullptr;
  engine::GameObject* store = buyFromShopBtn ? buyFromShopBtn->gameObject() : nullptr;
  engine::GameObject* text = descriptionTxt ? descriptionTxt->gameObject() : nullptr;
  switch (itemUI.unlockType) {
    case ItemUnlockType::HighestScore:
    case ItemUnlockType::TotalScore:
    case ItemUnlockType::DailyLogin:
      SetShown(bar, true);
      if (processImg) processImg->fillAmount = hint.progress;
      SetShown(store, false);
      SetShown(text, true);
      break;
    case ItemUnlockType::Shop:
      SetShown(store, true);
      SetShown(text, false);
      SetShown(bar, false);
      break;
    case ItemUnlockType::Collect:
    case ItemUnlockType::Hotel:
    case ItemUnlockType::Challenge:
      SetShown(store, false);
      SetShown(bar, false);
      SetShown(text, true);
      break;
    default:
      SetShown(store, false);
      SetShown(bar, false);
      SetShown(text, false);
      break;
  }
  // The text is set even where the label is hidden, which replaces the previous item's words.
  if (descriptionTxt) descriptionTxt->text = hint.text;
}

// ---------------------------------------------------------------- automation

void SkinPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("infoShowing", IsInfoShowing());
  inspector.Field("tab", curTabBtnClicked ? curTabBtnClicked->tabType : ItemType::None);
  inspector.Field("tabBadge",
                  curTabBtnClicked && curTabBtnClicked->notifiIcon && curTabBtnClicked->notifiIcon->activeSelf());
  inspector.Field("pages", pageItem ? pageItem->pageCount() : 0);
  inspector.Field("page", pageItem ? pageItem->possisi : 0);
  inspector.Field("selected", curItemClicked ? curItemClicked->data.name : std::string());
  inspector.Field("hintName", itemNameTxt ? itemNameTxt->text : std::string());
  // A hidden label still holds its text, so it is reported as empty unless its object is switched
  // on.
  inspector.Field("hintText",
                  descriptionTxt && descriptionTxt->gameObject()->activeSelf() ? descriptionTxt->text : std::string());
  engine::GameObject* bar = processImg ? processImg->gameObject()->parent() : nullptr;
  inspector.Field("barShown", bar && bar->activeSelf());
  inspector.Field("barFill", processImg ? processImg->fillAmount : 0.0f);
  inspector.Field("storeShown", buyFromShopBtn && buyFromShopBtn->gameObject()->activeSelf());
  engine::Camera* camera = engine::Camera::main();
  inspector.Field("cameraY", camera ? camera->transform().position().y : 0.0f);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
  inspector.Operation("OnBtnRdClicked", [this] { OnBtnRdClicked(); });
  inspector.Operation("OnBtnBuyFromShopClicked", [this] { OnBtnBuyFromShopClicked(); });
}
