/*
 * Runs the outfit editor: tabs of paged items, a preview of the resident and a popup telling how a
 * locked item is obtained. Show takes the resident, dresses the preview and calls Init, which
 * builds the pages once and afterwards only refreshes them. Clicks on items come back from
 * SkinHouseItem through ChangeOutfit, ShowInfoItem and ResetButtonState. The current tab and page
 * are shared state: SelectTab and TurnPage set them, and ShowPage turns them into visible pages,
 * dots and arrows.
 */
#include "house/SkinHousePanel.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Text.h"
#include "house/CapyIndoor.h"
#include "house/SkinHouseItem.h"
#include "ui/UIController.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// A picture is named by its path in the resources; the folder's items go by the file name.
bool NamedAs(const engine::Sprite& picture, const std::string& name) {
  const std::string& path = picture.name();
  std::size_t slash = path.rfind('/');
  return (slash == std::string::npos ? path : path.substr(slash + 1)) == name;
}

// Tab 0 holds skins and tab 1 accessories; every other number falls to the general item type.
ItemType TabType(int tab) {
  if (tab == 0) return ItemType::PlayerSkin;
  if (tab == 1) return ItemType::AccessorySkin;
  return ItemType::Item;
}

}  // namespace

void SkinHousePanel::Awake() {
  // Show calls Awake directly, so it can run more than once. Without the guard the next button
  // would have two listeners and turn two pages per click.
  if (listening_) return;
  listening_ = true;
  backButton = closeButton;
  if (closeButton) closeButton->onClick.AddListener([this] { OnCloseClicked(); });
  if (buyFromShopBtn) buyFromShopBtn->onClick.AddListener([this] { OnBuyFromShopClicked(); });
  if (nextPageButton) nextPageButton->onClick.AddListener([this] { TurnPage(1); });
  if (previousPageButton) previousPageButton->onClick.AddListener([this] { TurnPage(-1); });
}

void SkinHousePanel::Show(CapyIndoor* chosenCapy) {
  Awake();
  BasePanel::Show();
  // Must be set before Init, because the items compare themselves with this resident to find out
  // which are worn.
  edittingCapy = chosenCapy;
  SetShown(mainPanel.get(), true);
  SetShown(infoItemPopup.get(), false);
  if (chosenCapy) {
    const IndoorCapyData& worn = chosenCapy->capyData;
    // With opening set, only the preview changes, as these names were just read from the resident.
    ChangeOutfit(worn.skinName, worn.accName, worn.toolName, true);
  }
  Init();
}

// The pointers lead into the manager's own item list and hold only while that list stays
// unchanged; BuildTab uses them at once and keeps none. Without a manager the result is empty.
std::vector<const ItemData*> SkinHousePanel::TabItems(int tab) const {
  std::vector<const ItemData*> found;
  DataManager* manager = DataManager::Instance();
  if (!manager) return found;
  for (const ItemData& item : manager->itemDatas) {
    if (item.type == TabType(tab)) found.push_back(&item);
  }
  return found;
}

void SkinHousePanel::Init() {
  if (initialized) {
    ResetButtonState();
    return;
  }
  // Returning before initialized is set lets a later Show try the build again.
  if (!itemTemplate || !pageTemplate || !content) return;
  for (std::size_t tab = 0; tab < tabButtons.size(); ++tab) BuildTab(static_cast<int>(tab));
  initialized = true;
  for (std::size_t tab = 0; tab < tabButtons.size(); ++tab) {
    // The tab number is captured by value, so each button keeps its own. The initialized flag
    // keeps these listeners from being added twice.
    if (tabButtons[tab]) tabButtons[tab]->onClick.AddListener([this, tab] { SelectTab(static_cast<int>(tab)); });
  }
  SelectTab(0);
}

void SkinHousePanel::BuildTab(int tab) {
  std::vector<const ItemData*> found = TabItems(tab);
  engine::GameObject* noti = tab < static_cast<int>(tabNotis.size()) ? tabNotis[tab].get() : nullptr;
  std::vector<engine::Ref<engine::GameObject>> pages;
  std::vector<engine::Ref<SkinHouseItem>> views;
  // Each pass makes one page, and the last may be partly filled: if kItemsPerPage were 6, 14 items
  // would give pages of 6, 6 and 2.
  for (std::size_t first = 0; first < found.size(); first += kItemsPerPage) {
    engine::GameObject* page = engine::Instantiate(*pageTemplate, content.get());
    page->SetName("Page" + std::to_string(tab) + "_" + std::to_string(pages.size()));
    for (std::size_t i = first; i < std::min(first + kItemsPerPage, found.size()); ++i) {
      engine::GameObject* view = engine::Instantiate(*itemTemplate, page);
      view->SetName(found[i]->name);
      if (auto* item = view->GetComponent<SkinHouseItem>()) {
        item->Init(*found[i], this, noti);
        views.emplace_back(item);
      }
    }
    // All tabs put their dots in the same navigator, one for each page built, so there are enough
    // for the longest tab; ShowPage hides the surplus.
    if (navigator && pagePoint) engine::Instantiate(*pagePoint, navigator.get());
    pages.emplace_back(page);
  }
  if (!views.empty()) items[tab] = std::move(views);
  // Added even when the tab has no items, because tabGroups is indexed by tab number and skipping
  // one would shift those after it. The items map is keyed by tab and can leave empty ones out.
  tabGroups.push_back(std::move(pages));
}

void SkinHousePanel::SelectTab(int tab) {
  tab_ = tab;
  // Back to the first page, since the new tab may have fewer pages than the old one.
  page_ = 0;
  for (std::size_t i = 0; i < tabButtons.size(); ++i) {
    if (!tabButtons[i]) continue;
    if (auto* image = tabButtons[i]->gameObject()->GetComponent<engine::Image>()) {
      image->sprite = static_cast<int>(i) == tab ? activeTab : inactiveTab;
    }
  }
  ShowPage();
}

void SkinHousePanel::TurnPage(int step) {
  if (tab_ < 0 || tab_ >= static_cast<int>(tabGroups.size())) return;
  int pages = static_cast<int>(tabGroups[tab_].size());
  if (pages == 0) return;
  // Stops at both ends instead of wrapping: with 3 pages, a step of 1 from page 2 stays on 2.
  page_ = std::clamp(page_ + step, 0, pages - 1);
  ShowPage();
}

// Only the current page of the current tab is up; the dots count the tab's pages and the
// current one is drawn solid.
void SkinHousePanel::ShowPage() {
  int pages = 0;
  for (std::size_t t = 0; t < tabGroups.size(); ++t) {
    for (std::size_t k = 0; k < tabGroups[t].size(); ++k) {
      bool current = static_cast<int>(t) == tab_ && static_cast<int>(k) == page_;
      if (tabGroups[t][k]) tabGroups[t][k]->SetActive(current);
    }
    if (static_cast<int>(t) == tab_) pages = static_cast<int>(tabGroups[t].size());
  }
  if (navigator) {
    for (std::size_t k = 0; k < navigator->childCount(); ++k) {
      engine::GameObject* dot = navigator->GetChild(k);
      // For a tab of 2 pages on page 1, dots 0 and 1 are up, dot 1 is solid, dot 0 is faint and
      // the rest are hidden.
      dot->SetActive(static_cast<int>(k) < pages);
      if (auto* image = dot->GetComponent<engine::Image>())
        image->color.a = static_cast<int>(k) == page_ ? 1.0f : 0.35f;
    }
  }
  // The arrows show only where there is a page to go to; on page 0 of 3 that is just the next one,
  // and an empty tab has neither.
  SetShown(nextPageButton ? nextPageButton->gameObject() : nullptr, page_ + 1 < pages);
  SetShown(previousPageButton ? previousPageButton->gameObject() : nullptr, page_ > 0);
}

// Clears every tab mark first, because SkinHouseItem::Init can light one but not put it out. Each
// view is then set up again from its own data, picking up changes in the player's records and in
// what the resident wears.
void SkinHousePanel::ResetButtonState() {
  for (std::size_t tab = 0; tab < tabNotis.size(); ++tab) {
    if (tabNotis[tab]) tabNotis[tab]->SetActive(false);
  }
  for (auto& [tab, views] : items) {
    engine::GameObject* noti = tab < static_cast<int>(tabNotis.size()) ? tabNotis[tab].get() : nullptr;
    for (engine::Ref<SkinHouseItem>& view : views) {
      if (view) view->Init(view->data, this, noti);
    }
  }
}

void SkinHousePanel::ChangeOutfit(const std::string& skinName, const std::string& accName, const std::string& toolName,
                                  bool opening) {
  // The resident gets all three names, empty ones included. An empty name below means that the
  // preview layer keeps its skin, so a click on an accessory leaves the previewed skin and tool
  // alone.
  if (!opening && edittingCapy) edittingCapy->ChangeOutfit(skinName, accName, toolName);
  if (!skinName.empty() && capy) capy->SetSkin(skinName);
  if (!accName.empty() && acc) acc->SetSkin(accName);
  if (!toolName.empty() && tool) tool->SetSkin(toolName);
  for (engine::SkeletonGraphic* layer : {capy.get(), acc.get(), tool.get()}) {
    if (layer) layer->SetToSetupPose();
  }
}

// Swaps the main panel for the popup, then lets the item's unlock type decide which of the
// progress bar, the description and the shop button are up.
void SkinHousePanel::ShowInfoItem(const ItemData& data) {
  SetShown(mainPanel.get(), false);
  SetShown(infoItemPopup.get(), true);
  if (itemNameTxt) itemNameTxt->text = data.displayname;
  DataManager* manager = DataManager::Instance();
  if (icon && manager) {
    auto found = std::find_if(manager->itemsImg.begin(), manager->itemsImg.end(), [&](const engine::Sprite& sprite) {
      return sprite.loaded() && NamedAs(sprite, data.name);
    });
    if (found != manager->itemsImg.end()) icon->sprite = *found;
  }
  if (!manager) return;
  ItemUnlocking::UnlockHint hint = manager->GetUnlockHint(data);
  // The parent of the fill image is switched, so that the bar's frame goes away together with its
  // fill.
  engine::GameObject* bar = processImg ? processImg->gameObject()->parent() : nullptr;
  engine::GameObject* text = descriptionTxt ? descriptionTxt->gameObject() : nullptr;
  engine::GameObject* store = buyFromShopBtn ? buyFromShopBtn->gameObject() : nullptr;
  switch (data.unlocktype) {
    case ItemUnlockType::HighestScore:
    case ItemUnlockType::TotalScore:
    case ItemUnlockType::DailyLogin:
      SetShown(bar, true);
      // Score and login goals can be partly met, so these types show how far the player has come
      // as well as the text.
      if (processImg) processImg->fillAmount = hint.progress;
      SetShown(text, true);
      SetShown(store, false);
      break;
    case ItemUnlockType::Shop:
      SetShown(bar, false);
      SetShown(text, false);
      SetShown(store, true);
      break;
    case ItemUnlockType::Collect:
    case ItemUnlockType::Hotel:
    case ItemUnlockType::Challenge:
      SetShown(bar, false);
      SetShown(text, true);
      SetShown(store, false);
      break;
    default:
      return;
  }
  if (descriptionTxt) descriptionTxt->text = hint.text;
}

bool SkinHousePanel::infoShowing() const { return infoItemPopup && infoItemPopup->activeSelf(); }

// Closes one layer at a time: with the popup up, a click only returns to the item pages, and the
// next one hides the panel and sets the resident wandering again.
void SkinHousePanel::OnCloseClicked() {
  if (infoShowing()) {
    SetShown(infoItemPopup.get(), false);
    SetShown(mainPanel.get(), true);
    return;
  }
  Hide();
  if (edittingCapy) edittingCapy->WanderAround();
}

void SkinHousePanel::OnBuyFromShopClicked() {
  UIController* ui = UIController::Instance();
  if (!ui) return;
  if (ui->storePanel) ui->storePanel->Show();
  if (ui->capyHouseCanvas) ui->capyHouseCanvas->SetActive(false);
}

void SkinHousePanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("tab", tab_);
  inspector.Field("page", page_);
  // Gives 0 pages while the current tab has not been built yet, instead of reading past the end of
  // tabGroups.
  inspector.Field("pages", tab_ < static_cast<int>(tabGroups.size()) ? static_cast<int>(tabGroups[tab_].size()) : 0);
  inspector.Field("infoShowing", infoShowing());
  inspector.Field("descriptionTxt", descriptionTxt ? descriptionTxt->text : std::string());
  inspector.Field("previewSkin", capy ? capy->skinName() : std::string());
  inspector.Field("previewAcc", acc ? acc->skinName() : std::string());
  inspector.Field("previewTool", tool ? tool->skinName() : std::string());
  inspector.Operation("OnCloseClicked", [this] { OnCloseClicked(); });
}
