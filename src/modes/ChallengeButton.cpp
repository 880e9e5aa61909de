/*
 * Opens one challenge level to players whose best score is high enough and starts it on a tap.
 * Refresh sets the button and its hint whenever the component is enabled, and OnClick passes type
 * and id to the run controller.
 */
#include "modes/ChallengeButton.h"

#include <string>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "foundation/SoundController.h"
#include "run/GameController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

void ChallengeButton::Awake() {
  if (!button) button = gameObject()->GetComponent<engine::Button>();
  if (button) button->onClick.AddListener([this] { OnClick(); });
}

void ChallengeButton::OnEnable() { Refresh(); }

bool ChallengeButton::unlocked() const {
  // No data manager counts as locked, and a score equal to the threshold counts as unlocked.
  DataManager* data = DataManager::Existing();
  return data && data->playerData.highScore >= HomeScreenPanel::kChallengeUnlockScore;
}

void ChallengeButton::Refresh() {
  bool open = unlocked();
  if (button) button->interactable = open;
  if (hint) {
    hint->text = "Score " + std::to_string(HomeScreenPanel::kChallengeUnlockScore) + " to unlock";
    hint->gameObject()->SetActive(!open);
  }
}

// A refused level leaves the player on the home screen.
void ChallengeButton::OnClick() {
  // Checked again because the inspector operation calls OnClick directly, past the button's
  // interactable state.
  if (!unlocked()) return;
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  UIController* ui = UIController::Instance();
  if (ui->homeScreenPanel) ui->homeScreenPanel->Hide();
  GameController* controller = GameController::Instance.get();
  if (controller && controller->InitChallenge(type, id)) return;
  // The home screen was hidden before the attempt, so a missing controller or a refused level has
  // to bring it back.
  if (ui->homeScreenPanel) ui->homeScreenPanel->Show();
}

void ChallengeButton::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("type", type);
  inspector.Field("id", id);
  inspector.Field("unlocked", unlocked());
  inspector.Operation("OnClick", [this] { OnClick(); });
}
