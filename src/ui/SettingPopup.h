#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class ToggleBtn;

// The settings: music, sound and vibration switches. Each change is stored in the player's
// record at once and takes effect at once (music) or at the next sound or pulse.
class SettingPopup : public BasePanel {
  ENGINE_COMPONENT(SettingPopup, BasePanel)

 public:
  static constexpr engine::Vec2 kPopupSize{719.0f, 780.0f};

  engine::Ref<engine::Button> closeBtn;
  engine::Ref<ToggleBtn> toggleBgm;
  engine::Ref<ToggleBtn> toggleSfx;
  engine::Ref<ToggleBtn> toggleVib;
  // The panel's frame.
  engine::Ref<engine::GameObject> popup;

  void Show() override;
  void Hide() override;
  void OnBtnCloseClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void ShowRecordedSwitches();
  void OnMusicChanged(bool on);
  void OnSoundChanged(bool on);
  void OnVibrationsChanged(bool on);
};
