/*
 * Closes the challenge selector on a tap of its button and brings the home screen back.
 */
#include "ui/SelectChallengePanel.h"

#include "engine/Button.h"
#include "engine/Inspector.h"
#include "foundation/SoundController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

void SelectChallengePanel::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

void SelectChallengePanel::OnBtnCloseClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  Hide();
  UIController* ui = UIController::Instance();
  // The home screen may still be up behind this panel, so Show is called just when it is not
  // showing already.
  if (ui->homeScreenPanel && !ui->homeScreenPanel->IsShowing()) ui->homeScreenPanel->Show();
}

void SelectChallengePanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
