/*
 * Wires the event screen's close button, when there is one, to a tap sound and Hide; the inspector
 * operation runs the same handler without a click.
 */
#include "ui/EventPanel.h"

#include "engine/Button.h"
#include "engine/Inspector.h"
#include "foundation/SoundController.h"

void EventPanel::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

void EventPanel::OnBtnCloseClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  Hide();
}

void EventPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
