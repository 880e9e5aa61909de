/*
 * Keeps the gold counter in step with the data manager: Start writes the amount and subscribes,
 * each change rewrites the text, and OnDestroy ends the subscription.
 */
#include "ui/TopbarPanel.h"

#include <string>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "foundation/SoundController.h"

namespace {

void PlayTap() {
  // Without a sound controller the tap is silent.
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
}

}  // namespace

void TopbarPanel::Awake() {
  if (goldBtn) goldBtn->onClick.AddListener(PlayTap);
}

void TopbarPanel::Start() {
  // The listener runs on later changes only, so the starting amount is written here.
  OnGoldChange();
  goldListener_ = DataManager::Instance()->onGoldChange.Listen([this] { OnGoldChange(); });
}

// The data manager outlives every reload of the scene, so the listener must leave with us.
void TopbarPanel::OnDestroy() { goldListener_.Reset(); }

void TopbarPanel::OnGoldChange() {
  if (goldTxt) goldTxt->text = std::to_string(DataManager::Instance()->Gold());
}

void TopbarPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("goldTxt", goldTxt ? goldTxt->text : std::string());
}
