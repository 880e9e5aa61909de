#include "ui/AgePanel.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/RectLayout.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/SoundController.h"
#include "foundation/Ultils.h"
#include "services/AdsController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

namespace {

void PlayTap() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
}

}  // namespace

void AgePanel::Awake() {
  age = kStartAge;
  if (increaseBtn) increaseBtn->onClick.AddListener([this] { ChangeAge(true); });
  if (decreaseBtn) decreaseBtn->onClick.AddListener([this] { ChangeAge(false); });
  if (confirmBtn) confirmBtn->onClick.AddListener([this] { OnConfirm(); });
  UpdateAgeText();
}

void AgePanel::Show() {
  BasePanel::Show();
  HideLayers();
  WalkCapyIn();
}

void AgePanel::HideLayers() {
  if (layersHidden_) return;
  mainWasActive_ = mainCanvas && mainCanvas->activeSelf();
  houseWasActive_ = capyHouseCanvas && capyHouseCanvas->activeSelf();
  if (mainCanvas) mainCanvas->SetActive(false);
  if (capyHouseCanvas) capyHouseCanvas->SetActive(false);
  layersHidden_ = true;
}

void AgePanel::RestoreLayers() {
  if (!layersHidden_) return;
  if (mainCanvas) mainCanvas->SetActive(mainWasActive_);
  if (capyHouseCanvas) capyHouseCanvas->SetActive(houseWasActive_);
  layersHidden_ = false;
}

// From one screen width to the left of its place, in a straight walk, then idling there.
// The width is taken in canvas units, the units of the anchored position, so the walk
// starts off screen at every window size.
void AgePanel::WalkCapyIn() {
  if (!capy) return;
  engine::Transform& t = capy->transform();
  engine::Engine::Current().tweens().KillTweensOf(t);
  t.rect.anchoredPosition.x = -engine::RectLayout::canvasSize().x;
  Ultils::SetAnimation(capy.get(), "run", true, true, false);
  engine::Ref<engine::SkeletonGraphic> figure = capy;
  engine::tween::AnchorPosX(t, 0.0f, kWalkInSeconds).SetEase(engine::Ease::Linear).OnComplete([figure] {
    if (figure) Ultils::SetAnimation(figure.get(), "idle", true, true, false);
  });
}

void AgePanel::ChangeAge(bool increase) {
  age = std::clamp(age + (increase ? 1 : -1), minAge, maxAge);
  UpdateAgeText();
}

void AgePanel::UpdateAgeText() {
  if (ageText) ageText->text = std::to_string(age);
}

void AgePanel::OnConfirm() {
  PlayTap();
  Hide();
  DataManager* data = DataManager::Instance();
  data->playerData.choseAge = true;
  // The answer is asked once in the player's life: kept at once, not at the next pause,
  // so a game closed right after the gate does not ask again.
  data->Save();
  // The gate stood in for the home screen, which was never opened behind it.
  UIController* ui = UIController::Instance();
  if (ui->homeScreenPanel && !ui->homeScreenPanel->IsShowing()) ui->homeScreenPanel->Show();
  AdsController* ads = AdsController::Instance();
  ads->ClearAdsTime();
  ads->ShowInterstitial();
}

void AgePanel::Hide() {
  BasePanel::Hide();
  RestoreLayers();
}

void AgePanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("age", age);
  inspector.Field("minAge", minAge);
  inspector.Field("maxAge", maxAge);
  inspector.Field("ageText", ageText ? ageText->text : std::string());
  inspector.Field("choseAge", DataManager::Instance()->playerData.choseAge);
  inspector.Field("capyX", capy ? capy->transform().rect.anchoredPosition.x : 0.0f);
  inspector.Operation("Show", [this] { Show(); });
  inspector.Operation("Increase", [this] { ChangeAge(true); });
  inspector.Operation("Decrease", [this] { ChangeAge(false); });
  inspector.Operation("OnConfirm", [this] { OnConfirm(); });
}
