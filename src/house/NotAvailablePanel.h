/*
 * Declares the notice panel, whose reason numbers are passed to Show and kept for shownType and
 * Inspect.
 */
#pragma once

#include "engine/Object.h"
#include "ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// Tells the player why a purchase or the rent cannot go ahead.
class NotAvailablePanel : public BasePanel {
  ENGINE_COMPONENT(NotAvailablePanel, BasePanel)

 public:
  static constexpr int kOutOfIceCream = 0;
  static constexpr int kOutOfGold = 1;
  static constexpr int kNoRent = 2;

  engine::Ref<engine::Text> header;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::GameObject> panel;

  // This overload hides BasePanel::Show() for calls made through this type, so callers must give a
  // reason.
  void Show(int type);
  int shownType() const { return type_; }

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  // Stays -1 until the first Show, which none of the reason constants uses.
  int type_ = -1;
  bool listening_ = false;
};
