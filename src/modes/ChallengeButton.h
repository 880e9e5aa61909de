#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// Starts one preset level of one challenge mode straight from the home screen. Below the
// best classic score that opens the challenges it stays locked and says why.
class ChallengeButton : public engine::Component {
  ENGINE_COMPONENT(ChallengeButton, engine::Component)

 public:
  int type = 1;
  int id = 1;
  engine::Ref<engine::Button> button;
  // Shown while the button is locked.
  engine::Ref<engine::Text> hint;

  bool unlocked() const;
  void OnClick();

  void Awake() override;
  void OnEnable() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void Refresh();
};
