/*
 * Keeps one flag with separate ways to set it: SetIsEnable stores and announces a value, SetEnable
 * stores and draws it, and a tap flips the flag and does both.
 */
#include "ui/ToggleBtn.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"

void ToggleBtn::Awake() {
  btn = gameObject()->GetComponent<engine::Button>();
  if (btn) btn->onClick.AddListener([this] { OnClick(); });
}

void ToggleBtn::SetIsEnable(bool value) {
  isEnable = value;
  onEnableChange.Invoke(value);
}

void ToggleBtn::OnClick() {
  isEnable = !isEnable;
  // Listeners run before the objects switch, so one that changes isEnable also decides what is
  // drawn.
  onEnableChange.Invoke(isEnable);
  SetEnable(isEnable);
}

void ToggleBtn::SetEnable(bool enable) {
  isEnable = enable;
  for (engine::Ref<engine::GameObject>& off : offs) {
    if (off) off->SetActive(!enable);
  }
  for (engine::Ref<engine::GameObject>& on : ons) {
    if (on) on->SetActive(enable);
  }
}

void ToggleBtn::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("isEnable", isEnable);
  inspector.Operation("OnClick", [this] { OnClick(); });
}
