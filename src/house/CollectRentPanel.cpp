/*
 * Shows the waiting rent and hands it out, either plain or doubled after a rewarded ad. Opening
 * the popup plays a staged reveal that brings in the close button last. Both collecting paths hide
 * the popup, read the rent from the house controller, pass the amount to the coin effect and only
 * then restart the rent period. That order matters, because restarting first would leave nothing
 * to read.
 */
#include "house/CollectRentPanel.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "house/CapyHouseController.h"
#include "house/HouseUIController.h"
#include "house/MainHousePanel.h"
#include "services/AdsController.h"

namespace {

// Start point of the flying coins; null when the main panel or its label is not there.
engine::GameObject* RentLabel() {
  HouseUIController* ui = HouseUIController::Instance.get();
  if (!ui || !ui->mainHousePanel || !ui->mainHousePanel->rentAmount) return nullptr;
  return ui->mainHousePanel->rentAmount->gameObject();
}

}  // namespace

void CollectRentPanel::Awake() {
  // Show also calls Awake, so this guard keeps the buttons from getting their listeners twice,
  // which would collect twice per click.
  if (listening_) return;
  listening_ = true;
  backButton = closeButton;
  if (closeButton) closeButton->onClick.AddListener([this] { Hide(); });
  if (collectNormalButton) collectNormalButton->onClick.AddListener([this] { OnCollectNormalClicked(); });
  if (collectDoubleButton) collectDoubleButton->onClick.AddListener([this] { OnCollectDoubleClicked(); });
}

// The pulse shrinks the button to 0.9 over one second and back, repeating without end.
void CollectRentPanel::Start() {
  if (!collectDoubleButton) return;
  engine::tween::Scale(collectDoubleButton->transform(), kPulseScale, kPulseSeconds)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void CollectRentPanel::Show() {
  // Makes sure the listeners are in place even if the popup is shown before the engine has woken
  // it.
  Awake();
  BasePanel::Show();
  engine::TweenManager& tweens = engine::Engine::Current().tweens();
  // Earlier tweens on the parts are stopped and their scale reset, so reopening the popup replays
  // the reveal from nothing.
  for (const engine::Ref<engine::GameObject>& part : {normalRent, arrow, doubleRent}) {
    if (!part) continue;
    tweens.KillTweensOf(part.get());
    part->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  }
  // Hidden until the last step of the sequence turns it back on.
  if (closeButton) closeButton->gameObject()->SetActive(false);
  engine::Sequence steps = engine::tween::NewSequence();
  steps.AppendInterval(kPopInSeconds + kSettleSeconds);
  if (normalRent) {
    steps.Append(engine::tween::Scale(normalRent.get(), kPopOvershoot, kPopInSeconds));
    steps.Append(engine::tween::Scale(normalRent.get(), 1.0f, kSettleSeconds));
  }
  // The text renderer draws no mirrored labels: the arrow is drawn pointing the right way.
  if (arrow) steps.Join(engine::tween::Scale(arrow.get(), 1.0f, kPopInSeconds));
  if (doubleRent) {
    steps.Append(engine::tween::Scale(doubleRent.get(), kPopOvershoot, kPopInSeconds));
    steps.Append(engine::tween::Scale(doubleRent.get(), 1.0f, kSettleSeconds));
  }
  engine::Ref<engine::Button> close = closeButton;
  steps.AppendCallback([close] {
    if (close) close->gameObject()->SetActive(true);
  });
  steps.SetTarget(gameObject());
}

void CollectRentPanel::UpdateRentText(int rent) {
  if (normalRentText) normalRentText->text = std::to_string(rent);
  if (doubleRentText) doubleRentText->text = std::to_string(2 * rent);
}

void CollectRentPanel::OnCollectNormalClicked() {
  CapyHouseController* house = CapyHouseController::Instance.get();
  HouseUIController* ui = HouseUIController::Instance.get();
  if (!house || !ui) return;
  Hide();
  // The rent is read again here, so units that built up while the popup was open are counted.
  ui->CoinChangeEffect(RentLabel(), ui->goldIcon.get(), 1.0f, house->GetRent(), ui->goldText.get(), nullptr,
                       kFlyingCoins);
  house->OnCollectRent();
}

void CollectRentPanel::OnCollectDoubleClicked() {
  // The ad outlasts this call, so the callback checks that the panel still exists. An ad not
  // watched to the end leaves the rent waiting.
  engine::Ref<CollectRentPanel> self(this);
  AdsController::Instance()->ShowRewarded([self](bool watched) {
    if (self && watched) self->CollectDoubled();
  });
}

void CollectRentPanel::CollectDoubled() {
  CapyHouseController* house = CapyHouseController::Instance.get();
  HouseUIController* ui = HouseUIController::Instance.get();
  if (!house || !ui) return;
  Hide();
  // Read before OnCollectRent restarts the period. A rent of 50 sends 100 to the gold effect, plus
  // one ice cream.
  int rent = house->GetRent();
  ui->IceCreamChangeEffect(collectDoubleButton ? collectDoubleButton->gameObject() : nullptr, ui->iceCreamIcon.get(),
                           1.0f, 1, ui->iceCreamText.get(), nullptr, 1);
  ui->CoinChangeEffect(RentLabel(), ui->goldIcon.get(), 1.0f, 2 * rent, ui->goldText.get(), nullptr, kFlyingCoins);
  house->OnCollectRent();
}

void CollectRentPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("normalRentText", normalRentText ? normalRentText->text : std::string());
  inspector.Field("doubleRentText", doubleRentText ? doubleRentText->text : std::string());
  inspector.Field("closeShown", closeButton && closeButton->gameObject()->activeSelf());
}
