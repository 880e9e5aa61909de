/*
 * Turns a press on a mode button into a mode number, opens the challenge panel for it and dresses
 * the game to match. Awake numbers the buttons from 1 in a fixed order, and that number then
 * selects the pictures, the block skin and the challenge panel's content. Show skips the choice
 * when the data manager already holds a nonzero challengeType. Closing goes the other way,
 * restoring the home screen, the character's display and the look saved in the player record.
 */
#include "modes/SelectChallengePanel.h"

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Inspector.h"
#include "foundation/SoundController.h"
#include "modes/ChallengePanel.h"
#include "run/ChallengeRules.h"
#include "run/Character.h"
#include "run/GameController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

namespace {

Character* RunCharacter() {
  GameController* controller = GameController::Instance.get();
  return controller ? controller->character.get() : nullptr;
}

// Mode 1 uses index 0. The test for type >= 1 keeps the wrapped index of mode 0 from being used,
// and a mode past the end of the list gets an empty sprite.
engine::Sprite PictureFor(const std::vector<engine::Sprite>& pictures, int type) {
  auto index = static_cast<std::size_t>(type - 1);
  return type >= 1 && index < pictures.size() ? pictures[index] : engine::Sprite{};
}

}  // namespace

void SelectChallengePanel::Awake() {
  if (closeButton) closeButton->onClick.AddListener([this] { OnBtnCloseClicked(); });
  int type = 1;
  for (engine::Button* mode : {spaceMode.get(), crowMode.get(), ghostMode.get(), spikeMode.get(), oceanMode.get()}) {
    if (mode)
      mode->onClick.AddListener([this, type] {
        if (SoundController* sound = SoundController::Instance())
          sound->PlayOneShotClipByName(SoundController::BTN_TAP);
        ShowChallengePanel(type);
      });
    // Counts a missing button as well, so the others keep their numbers: ocean stays 5 even when
    // spike is absent. Reordering the list above would change what each button opens.
    ++type;
  }
}

void SelectChallengePanel::Show() {
  BasePanel::Show();
  if (Character* character = RunCharacter()) character->TogglePreBuffDisplay(false);
  int chosen = DataManager::Instance()->challengeType;
  // The panel is shown first and then hidden again by ShowChallengePanel, so the pre-buff display
  // has been switched off on this path too.
  if (chosen != 0) ShowChallengePanel(chosen);
}

// The selector gives way to the challenge panel. The look is applied even when no challenge panel
// is set.
void SelectChallengePanel::ShowChallengePanel(int type) {
  Hide();
  if (challengePanel) challengePanel->Show(type);
  if (GameController* controller = GameController::Instance.get()) {
    controller->SetTheme(PictureFor(bgs, type), PictureFor(fountains, type), type);
    controller->SetSkinBlocks(challenge_rules::BlockSkinOf(type), false);
  }
}

void SelectChallengePanel::OnBtnCloseClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  Hide();
  UIController* ui = UIController::Instance();
  // A home screen that is already showing isn't shown a second time.
  if (ui->homeScreenPanel && !ui->homeScreenPanel->IsShowing()) ui->homeScreenPanel->Show();
  if (Character* character = RunCharacter()) character->TogglePreBuffDisplay(true);
  if (GameController* controller = GameController::Instance.get()) {
    // The mode's look was never written to the record here, so the player's own theme and skin can
    // be read back from it.
    const PlayerData& record = DataManager::Instance()->playerData;
    controller->SetTheme(record.THEME, true);
    controller->SetSkinBlocks(record.TOFU_SKIN, true);
  }
  if (ui->topbarPanel) ui->topbarPanel->Show();
}

void SelectChallengePanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
