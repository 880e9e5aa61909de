#pragma once

#include <functional>

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// Asks before a capybara is bought: its gold price, confirm or deny.
class UnlockCapybaraPanel : public BasePanel {
  ENGINE_COMPONENT(UnlockCapybaraPanel, BasePanel)

 public:
  engine::Ref<engine::Button> confirmButton;
  engine::Ref<engine::Button> denyButton;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> priceText;

  void Show(int price, std::function<void()> callback);
  void OnConfirmClicked();

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  std::function<void()> confirm_;
  bool listening_ = false;
};
