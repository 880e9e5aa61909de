/*
 * Pops up a price with a confirm and a deny button and hands the decision back through a callback.
 * Show wires the buttons, stores the callback and scales the buttons in; both buttons hide the
 * panel, but only confirm runs the callback.
 */
#include "house/UnlockCapybaraPanel.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

// Show calls Awake itself, so the flag keeps a repeated call from adding the listeners again,
// which would run the callback twice per tap.
void UnlockCapybaraPanel::Awake() {
  if (listening_) return;
  listening_ = true;
  backButton = denyButton;
  if (confirmButton) confirmButton->onClick.AddListener([this] { OnConfirmClicked(); });
  if (denyButton) denyButton->onClick.AddListener([this] { Hide(); });
}

void UnlockCapybaraPanel::Show(int price, std::function<void()> callback) {
  Awake();
  BasePanel::Show();
  if (priceText) priceText->text = std::to_string(price);
  confirm_ = std::move(callback);
  engine::Sequence steps = engine::tween::NewSequence();
  steps.AppendInterval(kPopInSeconds + kSettleSeconds);
  for (const engine::Ref<engine::Button>& button : {confirmButton, denyButton}) {
    if (!button) continue;
    button->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    steps.Append(engine::tween::Scale(button.get(), kPopOvershoot, kPopInSeconds));
    steps.Append(engine::tween::Scale(button.get(), 1.0f, kSettleSeconds));
  }
  steps.SetTarget(gameObject());
}

void UnlockCapybaraPanel::OnConfirmClicked() {
  Hide();
  // An empty callback makes confirm act like deny.
  if (confirm_) confirm_();
}

void UnlockCapybaraPanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("priceText", priceText ? priceText->text : std::string());
}
