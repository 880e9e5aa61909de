/*
 * Asks for a rating and holds back the way to decline. Show opens the panel, clears
 * canShowRatePopup and hides the no-thanks button; a timer then brings that button back through
 * ShowDeclineButton and links the back key to it. Rating opens the store page and marks the
 * record, and both answers end in Hide.
 */
#include "ui/RateUsPopup.h"

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/SoundController.h"
#include "foundation/Ultils.h"
#include "platform/ReviewFlow.h"

namespace {

void PlayTap() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
}

// Also false while a parent is switched off.
bool Shown(const engine::Button* button) { return button && button->gameObject()->activeInHierarchy(); }

}  // namespace

void RateUsPopup::Awake() {
  if (rateUsBtn) rateUsBtn->onClick.AddListener([this] { OnRateUs(); });
  if (noThanksBtn) noThanksBtn->onClick.AddListener([this] { Hide(); });
}

void RateUsPopup::Show() {
  BasePanel::Show();
  if (rateUsBtn && rateUsBtn->gameObject()->parent()) Ultils::ShowBtn(rateUsBtn->gameObject()->parent()->transform());
  DataManager::Instance()->canShowRatePopup = false;
  if (!noThanksBtn) return;
  engine::GameObject* decline = noThanksBtn->gameObject();
  // Ends the timer of an earlier Show. Reopened 0.6 seconds after the first Show, the popup would
  // otherwise bring the decline button in after only 0.4 seconds.
  engine::Engine::Current().tweens().KillTweensOf(decline);
  decline->SetActive(false);
  // The back key declines too, but only once the decline button is there to press.
  backButton = nullptr;
  // The timer keeps a Ref and tests it, because the popup may be gone before the delay ends.
  engine::Ref<RateUsPopup> self(this);
  engine::tween::DelayedCall(kDeclineDelaySeconds,
                             [self] {
                               if (self) self->ShowDeclineButton();
                             })
      .SetUpdate(true)
      .SetTarget(decline);
}

void RateUsPopup::ShowDeclineButton() {
  if (!noThanksBtn) return;
  Ultils::ShowBtn(noThanksBtn->transform());
  backButton = noThanksBtn;
}

void RateUsPopup::OnRateUs() {
  PlayTap();
  platform::ReviewFlow::OpenStorePage(Ultils::GetUrlGameOnStore());
  // Set as soon as the store page is requested; whether a rating was left is not known here.
  DataManager::Instance()->playerData.hasRated = true;
  Hide();
}

void RateUsPopup::Hide() {
  BasePanel::Hide();
  // The decline listener calls Hide directly, so its tap sound comes from here.
  PlayTap();
}

void RateUsPopup::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("noThanksShown", Shown(noThanksBtn.get()));
  const DataManager* data = DataManager::Instance();
  inspector.Field("hasRated", data->playerData.hasRated);
  inspector.Field("canShowRatePopup", data->canShowRatePopup);
  inspector.Field("storePagesOpened", platform::ReviewFlow::storePagesOpened());
  inspector.Field("lastStorePage", platform::ReviewFlow::lastStorePage());
  inspector.Operation("Show", [this] { Show(); });
  inspector.Operation("OnRateUs", [this] { OnRateUs(); });
}
