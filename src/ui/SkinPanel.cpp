#include "ui/SkinPanel.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "foundation/SoundController.h"

void SkinPanel::Awake() {
  pageItem = gameObject()->GetComponentInChildren<PageSwiper>(true);
  tabGroup = gameObject()->GetComponentInChildren<TabGroup>(true);
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
}

void SkinPanel::OnBtnCloseClicked() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
  Hide();
}

void SkinPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
