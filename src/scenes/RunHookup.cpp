/*
 * Fills the UIController's run hooks with functions that look up the run controller and the
 * capybara at each call instead of keeping pointers to them. A missing target is tolerated:
 * isRunning answers false, startRun logs an error, and the other hooks skip the part they cannot
 * do.
 */
#include "scenes/RunHookup.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "run/Character.h"
#include "run/GameController.h"
#include "ui/UIController.h"

namespace {

// The pre-run shield glows from the moment it is earned, drawn in front of the capybara.
constexpr int kPreShieldOrder = 10;

GameController* TheRunController() { return GameController::Instance.get(); }

// The run's capybara, or the scene's own while the run controller has not taken it yet.
Character* TheCapybara() {
  GameController* controller = TheRunController();
  if (controller && controller->character) return controller->character.get();
  return engine::Engine::Current().FindObjectOfType<Character>(true);
}

// The two halves are independent: the mode is still set when there is no capybara, and the display
// still changes when there is no controller.
void SetClassicMode(bool classic) {
  if (GameController* controller = TheRunController()) controller->classicMode = classic;
  if (Character* capybara = TheCapybara()) capybara->TogglePreBuffDisplay(classic);
}

void GivePreShield() {
  Character* capybara = TheCapybara();
  if (!capybara) return;
  // Set before the effect is looked at, so a capybara without a shield effect still counts as
  // shielded.
  capybara->shielded = true;
  if (capybara->shieldFX) {
    capybara->shieldFX->gameObject()->SetActive(true);
    capybara->shieldFX->SetAnimation(0, "idle", true);
  }
  capybara->SetShieldOrder(kPreShieldOrder);
}

void GivePreRocket() {
  if (GameController* controller = TheRunController()) controller->ballooned = true;
  if (Character* capybara = TheCapybara()) capybara->Rocket();
}

}  // namespace

void ConnectScreensToRun(UIController& ui) {
  // The whole set is assigned at once, so a later call replaces every hook of an earlier one.
  ui.run = {
      .isRunning = [] { return TheRunController() && TheRunController()->started; },
      .startRun =
          [] {
            if (GameController* controller = TheRunController()) {
              controller->OnStartGame();
            } else {
              engine::Log::Error("The start button was pressed but the scene has no run controller");
            }
          },
      .setClassicMode = SetClassicMode,
      .givePreShield = GivePreShield,
      .givePreRocket = GivePreRocket,
  };
}
