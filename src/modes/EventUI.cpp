/*
 * Fills one goal row of the event screen and pays out its reward. SetData keeps a copy of the
 * goal, then writes the texts, the reward, the progress and the button state in that order,
 * because the button state depends on hasDoneEvent, which the progress step sets. The claimed mark
 * comes from the player record's eventIdHasClaim list, so a row can be refilled at any time and
 * still show the right state. A claim runs from the button through OnBtnClaimClicked to the gold
 * or item branch, then adds the goal's id to that list and redraws the buttons. Optional widgets
 * are checked for null, so a row with unset references still works.
 */
#include "modes/EventUI.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/RectLayout.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "foundation/SoundController.h"
#include "ui/RewardPanel.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

namespace {

void PlaySound(std::string_view clip) {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(clip);
}

bool IsClaimed(const PlayerData& record, int id) {
  return std::find(record.eventIdHasClaim.begin(), record.eventIdHasClaim.end(), id) != record.eventIdHasClaim.end();
}

// A kind of event with no counter in the record yet counts as zero progress.
int ProgressOf(const PlayerData& record, EventType type) {
  for (const PlayerEventData& counter : record.playerEventDatas) {
    if (counter.type == type) return counter.value;
  }
  return 0;
}

// The pointer leads into the data manager's itemDatas, so use it at once and don't keep it across
// a change to that list. An unknown id gives null.
const ItemData* FindItem(int id) {
  const std::vector<ItemData>& items = DataManager::Instance()->itemDatas;
  auto found = std::find_if(items.begin(), items.end(), [id](const ItemData& item) { return item.id == id; });
  return found == items.end() ? nullptr : &*found;
}

// Matches on the part of the picture's name after its last slash: "items/hat" and plain "hat" both
// answer to the item name "hat". Pictures that aren't loaded are skipped, and an empty sprite
// means no match.
engine::Sprite ItemPicture(const std::string& name) {
  for (const engine::Sprite& picture : DataManager::Instance()->itemsImg) {
    if (!picture.loaded()) continue;
    const std::string& path = picture.name();
    std::size_t slash = path.find_last_of('/');
    if ((slash == std::string::npos ? path : path.substr(slash + 1)) == name) return picture;
  }
  return {};
}

engine::Text* TopbarGold() {
  UIController* ui = UIController::Existing();
  return ui && ui->topbarPanel ? ui->topbarPanel->GetGoldTxt() : nullptr;
}

// Callers read reward[0], so this must hold before they do.
bool HasReward(const BaseEventData& goal) { return !goal.reward.empty(); }

}  // namespace

void EventUI::SetData(const BaseEventData& eventData) {
  goal_ = eventData;
  id = eventData.id;
  if (detailTxt) {
    const char* format =
        eventData.type == EventType::TotalScore ? "Reach total of {} scores." : "Reach {} scores in one run.";
    std::string text = format;
    // Fills in the first "{}" of the chosen sentence. A wording without that marker would make
    // replace throw, so keep one in both.
    text.replace(text.find("{}"), 2, std::to_string(eventData.value));
    detailTxt->text = text;
  }
  ShowReward(eventData);
  ShowProgress(eventData);
  // Must follow ShowProgress: the state is drawn from the hasDoneEvent it has just set.
  ShowState(IsClaimed(DataManager::Instance()->playerData, id));
  BindButtons();
}

// The label and the icon exclude each other: a coin reward shows its amount and hides the icon, an
// item reward hides the label. With an empty reward list the text is cleared and the icon is left
// as it was.
void EventUI::ShowReward(const BaseEventData& eventData) {
  bool gold = eventData.rewardType == RewardType::Coin;
  if (rewardName) {
    rewardName->text.clear();
    // The label carries the coin picture: an item reward shows its own picture instead.
    rewardName->gameObject()->SetActive(gold);
  }
  if (!HasReward(eventData)) return;
  if (gold) {
    if (rewardName) rewardName->text = std::to_string(eventData.reward[0]);
    if (rewardIcon) rewardIcon->gameObject()->SetActive(false);
    return;
  }
  if (!rewardIcon) return;
  const ItemData* item = FindItem(eventData.reward[0]);
  engine::Sprite picture = item ? ItemPicture(item->name) : engine::Sprite();
  rewardIcon->sprite = picture;
  // An item without a loaded picture hides the icon rather than showing a blank image.
  rewardIcon->gameObject()->SetActive(picture.loaded());
  if (picture.loaded()) {
    // The icon takes the picture's own size, since the row can be given another goal whose picture
    // has other proportions.
    rewardIcon->transform().rect.sizeDelta = {static_cast<float>(picture.width()),
                                              static_cast<float>(picture.height())};
  }
}

void EventUI::ShowProgress(const BaseEventData& eventData) {
  int progress = ProgressOf(DataManager::Instance()->playerData, eventData.type);
  int target = eventData.value;
  hasDoneEvent = progress >= target;
  // Progress beyond the goal is cut for display only. With a goal of 100, progress 130 reads
  // "100/100" with a full bar, and progress 30 reads "30/100" with the bar at 0.3.
  int shown = std::min(progress, target);
  if (fillAmountTxt) fillAmountTxt->text = std::to_string(shown) + "/" + std::to_string(target);
  // The test on target keeps a zero goal from dividing by zero.
  if (processBar) processBar->fillAmount = hasDoneEvent || target <= 0 ? 1.0f : static_cast<float>(shown) / target;
}

// Picks one of three looks: goal not reached shows go, reached but unclaimed shows claim, reached
// and claimed shows the check mark.
void EventUI::ShowState(bool claimed) {
  if (claimBtn) claimBtn->gameObject()->SetActive(hasDoneEvent && !claimed);
  if (checkIcon) checkIcon->SetActive(hasDoneEvent && claimed);
  if (goBtn) goBtn->gameObject()->SetActive(!hasDoneEvent);
  if (rewardName && rewardName->gameObject()->parent()) rewardName->gameObject()->parent()->SetActive(true);
}

// SetData can run many times on the same row, and a second listener would handle one press twice.
// The listeners read goal_ when pressed, so binding once still serves the latest goal.
void EventUI::BindButtons() {
  if (buttonsBound_) return;
  buttonsBound_ = true;
  if (claimBtn) claimBtn->onClick.AddListener([this] { OnBtnClaimClicked(goal_); });
  if (goBtn) goBtn->onClick.AddListener([this] { OnBtnGoClicked(goal_.type); });
}

// A claim is written with its reward in the same step, and a goal already claimed pays no
// more, however often its button is pressed before it hides.
void EventUI::OnBtnClaimClicked(const BaseEventData& eventData) {
  PlaySound(SoundController::BTN_TAP);
  PlayerData& record = DataManager::Instance()->playerData;
  if (IsClaimed(record, eventData.id) || !hasDoneEvent) return;
  if (!HasReward(eventData)) {
    engine::Log::Errorf("Event goal {} has no reward to hand out", eventData.id);
    return;
  }
  if (eventData.rewardType == RewardType::Coin) {
    ClaimGold(eventData.reward[0]);
  } else {
    ClaimItem(eventData.reward[0]);
  }
  PlaySound(SoundController::CLAIM_COIN);
  record.eventIdHasClaim.push_back(eventData.id);
  ShowState(true);
}

// The gold is the player's at once; the top bar shows the old amount until the coins land
// and then counts up to the new one.
void EventUI::ClaimGold(int amount) {
  DataManager* data = DataManager::Instance();
  int before = data->Gold();
  data->SetGold(before + amount);
  UIController* ui = UIController::Existing();
  engine::Text* goldTxt = TopbarGold();
  if (!ui || !goldTxt) return;
  // Written after SetGold, so the old amount shows even if a listener to the gold change has
  // already put the new one there.
  goldTxt->text = std::to_string(before);
  engine::Ref<engine::Text> label(goldTxt);
  // Runs when the coins arrive, by which time the scene may have changed: the UI is looked up
  // again and the label is held by a checked reference.
  auto countUp = [label] {
    UIController* current = UIController::Existing();
    if (current && label) current->PlayChangeGoldEffect(label.get());
  };
  engine::GameObject* from = checkIcon ? checkIcon.get() : gameObject();
  if (ui->goldPrefab) {
    ui->SpawnGold(from, CoinDestination(goldTxt->gameObject()), kGoldFlightSeconds, kGoldCoins, countUp);
  } else {
    countUp();
  }
}

// The top bar lies under the event popup: the coins fly to a place on the popup's layer put
// over the gold counter.
engine::GameObject* EventUI::CoinDestination(engine::GameObject* goldTxt) {
  if (!goldLanding) return goldTxt;
  // Placed again for each claim, so it follows the counter's current position.
  engine::RectLayout::CentreOver(*goldLanding, *goldTxt);
  return goldLanding.get();
}

void EventUI::ClaimItem(int itemId) {
  const ItemData* item = FindItem(itemId);
  UIController* ui = UIController::Existing();
  if (!item) {
    engine::Log::Errorf("Event reward item {} is not in the catalogue", itemId);
    return;
  }
  // The reward panel receives the whole catalogue entry, not the id.
  if (ui && ui->rewardPanel) ui->rewardPanel->Show(*item);
}

// The event's type is ignored: for either kind the row just closes the event panel.
void EventUI::OnBtnGoClicked(EventType) {
  PlaySound(SoundController::BTN_TAP);
  UIController* ui = UIController::Existing();
  if (ui && ui->eventPanel) ui->eventPanel->Hide();
}

// Missing widgets report empty or false values. The operation goes through the same handler as the
// button, so its checks on claimed and unfinished goals apply here too.
void EventUI::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("id", id);
  inspector.Field("hasDoneEvent", hasDoneEvent);
  inspector.Field("detailTxt", detailTxt ? detailTxt->text : std::string());
  inspector.Field("fillAmountTxt", fillAmountTxt ? fillAmountTxt->text : std::string());
  inspector.Field("fill", processBar ? processBar->fillAmount : 0.0f);
  inspector.Field("rewardName", rewardName ? rewardName->text : std::string());
  inspector.Field("claimShown", claimBtn && claimBtn->gameObject()->activeSelf());
  inspector.Field("goShown", goBtn && goBtn->gameObject()->activeSelf());
  inspector.Field("checkShown", checkIcon && checkIcon->activeSelf());
  inspector.Operation("OnBtnClaimClicked", [this] { OnBtnClaimClicked(goal_); });
}
