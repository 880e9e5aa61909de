/*
 * Fills a popup with one cell per daily gift and keeps the cells for later openings. The first
 * Show builds them from the cell template in the order of DataManager's gift list; each later Show
 * only refreshes them. Closing also has the home screen update its daily button, since a gift may
 * have been taken meanwhile.
 */
#include "ui/DailyRewardPopup.h"

#include <set>
#include <string>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "foundation/SoundController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

namespace {

// Cells are named after their day ("Day4") so a script can press one; a day given twice
// gets the cell's place in the list as well.
std::string CellName(const ItemData& gift, std::size_t index, std::set<std::string>& taken) {
  std::string name = "Day" + std::to_string(gift.day);
  // Days 1, 4, 4 become "Day1", "Day4" and "Day4-3": the suffix is the place in the list counted
  // from 1, not the number of repeats.
  if (!taken.insert(name).second) {
    name += "-" + std::to_string(index + 1);
    taken.insert(name);
  }
  return name;
}

}  // namespace

void DailyRewardPopup::Awake() {
  if (confirmBtn) confirmBtn->onClick.AddListener([this] { Hide(); });
}

void DailyRewardPopup::Show() {
  BasePanel::Show();
  if (isFirstTimeInit) {
    BuildList();
  } else {
    RefreshList();
  }
}

void DailyRewardPopup::Hide() {
  BasePanel::Hide();
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  auto* ui = engine::Engine::Current().FindObjectOfType<UIController>(true);
  if (ui && ui->homeScreenPanel) ui->homeScreenPanel->SetNotifiDailyBtn();
}

void DailyRewardPopup::BuildList() {
  // Cleared before the checks, so a failed build is not tried again; later shows refresh whatever
  // cells exist, possibly none.
  isFirstTimeInit = false;
  if (!rewardPrefab || !rewardParent) {
    engine::Log::Error("The daily gift list has no cell template or no place for its cells");
    return;
  }
  std::set<std::string> names;
  const std::vector<ItemData>& gifts = DataManager::Instance()->dailyGiftDatas;
  for (std::size_t i = 0; i < gifts.size(); ++i) {
    engine::GameObject* object = engine::Instantiate(*rewardPrefab, rewardParent.get());
    object->SetName(CellName(gifts[i], i, names));
    // A copy of an inactive template would otherwise stay hidden.
    object->SetActive(true);
    auto* cell = object->GetComponent<DailyReward>();
    // Every cell is copied from the same template, so the first one without the component ends the
    // build, and its useless copy is removed.
    if (!cell) {
      engine::Log::Error("The daily gift cell template has no DailyReward");
      engine::Destroy(object);
      return;
    }
    cell->Init(gifts[i]);
    // Only cells that went through Init get into the list, so RefreshList never meets one without
    // its gift.
    dailyRewards.emplace_back(cell);
  }
}

void DailyRewardPopup::RefreshList() {
  for (const engine::Ref<DailyReward>& cell : dailyRewards) {
    if (cell) cell->Refresh();
  }
}

void DailyRewardPopup::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("isFirstTimeInit", isFirstTimeInit);
  inspector.Field("cellCount", dailyRewards.size());
  // Each cell by its name: DailyRewardPopup.Day4.adMark.
  for (const engine::Ref<DailyReward>& cell : dailyRewards) {
    if (cell) inspector.Field(cell->gameObject()->name(), static_cast<engine::Component*>(cell.get()));
  }
}
