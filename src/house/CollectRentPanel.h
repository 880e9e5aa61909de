#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The rent popup: take the rent, or watch a rewarded ad for twice the rent and one ice cream.
class CollectRentPanel : public BasePanel {
  ENGINE_COMPONENT(CollectRentPanel, BasePanel)

 public:
  static constexpr float kPulseScale = 0.9f;
  static constexpr float kPulseSeconds = 1.0f;
  static constexpr int kFlyingCoins = 10;

  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> collectNormalButton;
  engine::Ref<engine::Button> collectDoubleButton;
  engine::Ref<engine::GameObject> normalRent;
  engine::Ref<engine::GameObject> doubleRent;
  engine::Ref<engine::GameObject> arrow;
  engine::Ref<engine::Text> normalRentText;
  engine::Ref<engine::Text> doubleRentText;

  void Show() override;
  void UpdateRentText(int rent);
  void OnCollectNormalClicked();
  void OnCollectDoubleClicked();

  void Awake() override;
  void Start() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void CollectDoubled();
  bool listening_ = false;
};
