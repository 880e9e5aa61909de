#pragma once

#include "engine/Object.h"
#include "engine/Tween.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The house screen's own controls: the rent waiting, the collect button and the way back
// to the home screen.
class MainHousePanel : public BasePanel {
  ENGINE_COMPONENT(MainHousePanel, BasePanel)

 public:
  // How far above the rent label the rent-received effect rises, canvas units.
  float rentRiseY = 300.0f;
  static constexpr float kRentRiseSeconds = 0.2f;
  static constexpr float kRentFadeDelay = 0.5f;
  static constexpr float kRentFadeSeconds = 0.2f;

  engine::Ref<engine::Button> collectRentButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Text> rentAmount;
  // Its first child is its label.
  engine::Ref<engine::Image> rentVFX;
  engine::Tween mustKill;

  void UpdateRentText();
  void UpdateUI(bool available);
  void RecieveRentVFX();
  void OnCollectRentClicked();
  void OnCloseClicked();
  bool rentShown() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  bool listening_ = false;
  int effects_ = 0;
};
