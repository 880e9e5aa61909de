#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
}

// The in-game prompt to rate the game: the rate button opens the store page; the decline
// button pops in only after a second, so a tap meant for the screen before cannot dismiss it.
class RateUsPopup : public BasePanel {
  ENGINE_COMPONENT(RateUsPopup, BasePanel)

 public:
  static constexpr float kDeclineDelaySeconds = 1.0f;

  engine::Ref<engine::Button> rateUsBtn;
  engine::Ref<engine::Button> noThanksBtn;

  void Show() override;
  void Hide() override;
  void OnRateUs();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void ShowDeclineButton();
};
