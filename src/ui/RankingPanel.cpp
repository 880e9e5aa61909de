/*
 * Shows the list held by RankingController. Each fill destroys the old rows, builds new ones and
 * then draws the player's own row, found by the Firebase uid. If the list is not ready, FillRows
 * sets waitingForList_, and Update polls for the list while the panel is showing.
 */
#include "ui/RankingPanel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/PlayerData.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "foundation/SoundController.h"
#include "services/FirebaseController.h"
#include "services/RankingController.h"
#include "ui/RankingItem.h"
#include "ui/SharePopup.h"
#include "ui/UIController.h"

namespace {

void PlayTap() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
}

}  // namespace

void RankingPanel::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
  if (shareBtn) shareBtn->onClick.AddListener([this] { OnBtnShareClicked(); });
}

void RankingPanel::Show() {
  BasePanel::Show();
  FillRows();
}

// A screen opened before the list has arrived fills itself again once it is there.
void RankingPanel::Update() {
  RankingController* ranking = RankingController::Existing();
  // FillRows clears waitingForList_ once the list is ready, so this refills once and not on each
  // frame.
  if (waitingForList_ && ranking && ranking->leaderboardReady && IsShowing()) FillRows();
}

void RankingPanel::FillRows() {
  ClearRows();
  RankingController* ranking = RankingController::Instance();
  // Also picks between the loading and the empty text further down.
  waitingForList_ = !ranking->leaderboardReady;
  std::vector<std::shared_ptr<RankingUser>> users = ranking->LeaderboardTotal();
  for (std::size_t i = 0; i < users.size(); ++i) {
    const int place = static_cast<int>(i) + 1;
    if (place == 1 && top1) top1->Init(*users[i], 1);
    // Comes after the top1 line so that the first player's own row is filled even when there is no
    // template or container.
    if (!rowTemplate || !topOtherContainer) continue;
    engine::GameObject* row = engine::Instantiate(*rowTemplate, topOtherContainer.get());
    row->SetActive(true);
    if (auto* item = row->GetComponent<RankingItem>()) {
      item->Init(*users[i], place);
      top10.emplace_back(item);
    }
  }
  // Writes the places through the shared pointers into the user entries themselves. The player's
  // own row is drawn with rank -1 and reads its place from the entry, so this has to run before
  // self->Init.
  for (std::size_t i = 0; i < users.size(); ++i) users[i]->rank = static_cast<int>(i) + 1;
  if (top1) top1->gameObject()->SetActive(!users.empty());
  if (emptyHint) {
    emptyHint->gameObject()->SetActive(users.empty());
    emptyHint->text = waitingForList_ ? kLoadingText : kEmptyText;
  }
  if (!self) return;
  FirebaseController* firebase = FirebaseController::Existing();
  const std::string uid = firebase ? firebase->uid() : std::string();
  // An empty uid matches nobody; otherwise a player without one could be taken for an entry whose
  // uid is empty too.
  auto own =
      std::find_if(users.begin(), users.end(), [&](const auto& user) { return !uid.empty() && user->uid == uid; });
  // A player who is not in the list is drawn from RankSelf's entry.
  self->Init(own != users.end() ? **own : ranking->RankSelf(), -1);
}

void RankingPanel::ClearRows() {
  for (engine::Ref<RankingItem>& row : top10) {
    if (row) engine::Destroy(row->gameObject());
  }
  // The destroyed rows must leave the vector too, or the next fill would append after them and
  // Inspect would count them.
  top10.clear();
}

void RankingPanel::OnBtnCloseClicked() {
  PlayTap();
  Hide();
}

void RankingPanel::OnBtnShareClicked() {
  PlayTap();
  UIController* ui = UIController::Existing();
  if (ui && ui->sharePopup) ui->sharePopup->Show();
}

void RankingPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("rows", static_cast<int>(top10.size()));
  inspector.Field("waitingForList", waitingForList_);
  inspector.Field("top1", top1.get());
  inspector.Field("self", self.get());
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
  inspector.Operation("OnBtnShareClicked", [this] { OnBtnShareClicked(); });
}
