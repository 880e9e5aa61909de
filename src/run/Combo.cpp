/*
 * Fills the popup with a bonus, pops it from 0.6 to full size and hides it after its showing time.
 */
#include "run/Combo.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

void Combo::Init(int combo) {
  if (comboText) comboText->text = "+" + std::to_string(combo);
  // A new bonus can come while the last one still shows. Its old delayed call would hide the new
  // number too early; both tweens below carry this target so that they can be killed here.
  engine::Engine::Current().tweens().KillTweensOf(this);
  transform().SetLocalScale({0.6f, 0.6f, 1.0f});
  engine::tween::Scale(this, 1.0f, 0.15f).SetEase(engine::Ease::OutBack).SetTarget(this);
  if (showSeconds <= 0.0f) return;
  engine::Ref<Combo> self(this);
  engine::tween::DelayedCall(showSeconds, [self] {
    if (self) self->EndCombo();
  }).SetTarget(this);
}

void Combo::EndCombo() { gameObject()->SetActive(false); }

void Combo::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("text", comboText ? comboText->text : std::string());
  inspector.Field("showing", gameObject()->activeInHierarchy());
}
