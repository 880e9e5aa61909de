#include "ui/SettingPopup.h"

#include "data/DataManager.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Transform.h"
#include "foundation/SoundController.h"
#include "ui/ToggleBtn.h"

namespace {

void PlayTap() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
}

PlayerData& Record() { return DataManager::Instance()->playerData; }

}  // namespace

void SettingPopup::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
  if (toggleBgm) toggleBgm->onEnableChange.AddListener([this](bool on) { OnMusicChanged(on); });
  if (toggleSfx) toggleSfx->onEnableChange.AddListener([this](bool on) { OnSoundChanged(on); });
  if (toggleVib) toggleVib->onEnableChange.AddListener([this](bool on) { OnVibrationsChanged(on); });
  ShowRecordedSwitches();
}

void SettingPopup::ShowRecordedSwitches() {
  const PlayerData& record = Record();
  if (toggleBgm) toggleBgm->SetEnable(record.music);
  if (toggleSfx) toggleSfx->SetEnable(record.sound);
  if (toggleVib) toggleVib->SetEnable(record.vibrations);
}

void SettingPopup::Show() {
  BasePanel::Show();
  // The record may have changed since the popup was made (a new record read in tests and
  // by the driver); the switches always show what is stored.
  ShowRecordedSwitches();
  if (popup) popup->transform().rect.sizeDelta = kPopupSize;
}

void SettingPopup::Hide() {
  BasePanel::Hide();
  PlayTap();
}

void SettingPopup::OnBtnCloseClicked() { Hide(); }

void SettingPopup::OnMusicChanged(bool on) {
  PlayTap();
  Record().music = on;
  SoundController* sound = SoundController::Instance();
  if (!on) {
    sound->PauseBGM();
    return;
  }
  // Music that was off from the start never got a clip: the menu music starts then, or
  // the switch would stay silent until the next change of music.
  engine::AudioSource* music = sound->GetSourceBgm();
  if (music && music->clip) {
    sound->ResumeBGM();
  } else {
    sound->PlayBgMusicByName(SoundController::MENU, true);
  }
}

void SettingPopup::OnSoundChanged(bool on) {
  PlayTap();
  Record().sound = on;
}

void SettingPopup::OnVibrationsChanged(bool on) {
  PlayTap();
  Record().vibrations = on;
}

void SettingPopup::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("music", toggleBgm && toggleBgm->IsEnable());
  inspector.Field("sound", toggleSfx && toggleSfx->IsEnable());
  inspector.Field("vibrations", toggleVib && toggleVib->IsEnable());
  const PlayerData& record = Record();
  inspector.Field("recordMusic", record.music);
  inspector.Field("recordSound", record.sound);
  inspector.Field("recordVibrations", record.vibrations);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
}
