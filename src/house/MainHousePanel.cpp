/*
 * Runs the house's main controls and sends their work elsewhere. Enabling the panel refreshes the
 * rent figure from CapyHouseController and has HouseUIController hide the world, and disabling it
 * brings the world back. A click on the collect button leads to one of two other panels depending
 * on the rent, and the close button hands over to HouseUIController::CloseHouse. RecieveRentVFX
 * plays a rise-and-fade effect that can be restarted while an earlier one is still running.
 */
#include "house/MainHousePanel.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UITweens.h"
#include "house/CapyHouseController.h"
#include "house/CollectRentPanel.h"
#include "house/HouseUIController.h"
#include "house/NotAvailablePanel.h"

void MainHousePanel::Awake() {
  // A second call must add no listeners, or one click would run its handler twice.
  if (listening_) return;
  listening_ = true;
  backButton = closeButton;
  if (collectRentButton) collectRentButton->onClick.AddListener([this] { OnCollectRentClicked(); });
  if (closeButton) closeButton->onClick.AddListener([this] { OnCloseClicked(); });
}

void MainHousePanel::OnEnable() {
  UpdateRentText();
  if (HouseUIController* ui = HouseUIController::Instance.get()) ui->HideWorld(true);
}

void MainHousePanel::OnDisable() {
  if (HouseUIController* ui = HouseUIController::Instance.get()) ui->HideWorld(false);
}

void MainHousePanel::OnCollectRentClicked() {
  CapyHouseController* house = CapyHouseController::Instance.get();
  HouseUIController* ui = HouseUIController::Instance.get();
  if (!house || !ui) return;
  // A rent of zero or less opens the notice with its no-rent message instead of the collect panel.
  if (house->GetRent() <= 0) {
    if (ui->notAvailablePanel) ui->notAvailablePanel->Show(NotAvailablePanel::kNoRent);
  } else if (ui->collectRentPanel) {
    ui->collectRentPanel->Show();
  }
}

void MainHousePanel::OnCloseClicked() {
  if (HouseUIController* ui = HouseUIController::Instance.get()) ui->CloseHouse();
}

void MainHousePanel::UpdateRentText() {
  CapyHouseController* house = CapyHouseController::Instance.get();
  if (rentAmount && house) rentAmount->text = std::to_string(house->GetRent());
}

bool MainHousePanel::rentShown() const { return collectRentButton && collectRentButton->gameObject()->activeSelf(); }

void MainHousePanel::UpdateUI(bool available) {
  if (rentShown()) return;
  if (collectRentButton) collectRentButton->gameObject()->SetActive(available);
  if (rentAmount && rentAmount->gameObject()->parent()) rentAmount->gameObject()->parent()->SetActive(available);
}

void MainHousePanel::RecieveRentVFX() {
  UpdateRentText();
  // Counted before the null checks, so Inspect also reports requests that had no picture to show.
  ++effects_;
  if (!rentVFX || !rentAmount) return;
  engine::TweenManager& tweens = engine::Engine::Current().tweens();
  engine::GameObject* effect = rentVFX->gameObject();
  engine::Text* label = effect->childCount() > 0 ? effect->GetChild(0)->GetComponent<engine::Text>() : nullptr;
  // Tweens left from an earlier effect are stopped on the object, the image and the label, and the
  // pending fade is cancelled; otherwise they would go on moving or fading the restarted effect.
  tweens.KillTweensOf(effect);
  tweens.KillTweensOf(static_cast<const engine::Object*>(rentVFX.get()));
  if (label) tweens.KillTweensOf(static_cast<const engine::Object*>(label));
  mustKill.Kill();
  rentVFX->color.a = 1.0f;
  if (label) label->color = rentVFX->color;
  effect->SetActive(true);
  effect->transform().SetPosition(rentAmount->transform().position());
  // The height is read after the move to the rent label, so each run climbs from there: from y 120
  // the default rentRiseY of 300 ends at 420.
  engine::tween::AnchorPosY(effect, effect->transform().rect.anchoredPosition.y + rentRiseY, kRentRiseSeconds);
  engine::Ref<engine::Image> image = rentVFX;
  engine::Ref<engine::Text> text(label);
  // The fade starts at 0.5 s, after the 0.2 s rise, and ends at about 0.7 s. The callback runs
  // later, so it holds Refs and checks them again.
  mustKill = engine::tween::DelayedCall(kRentFadeDelay, [image, text] {
               if (image) engine::tween::FadeImage(image.get(), 0.0f, kRentFadeSeconds);
               if (text) engine::tween::FadeText(text.get(), 0.0f, kRentFadeSeconds);
             }).SetUpdate(true);
}

void MainHousePanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("rentAmount", rentAmount ? rentAmount->text : std::string());
  inspector.Field("rentShown", rentShown());
  inspector.Field("rentEffects", effects_);
}
