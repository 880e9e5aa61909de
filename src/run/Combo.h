#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

// The "+n" popup of a combo bonus.
class Combo : public engine::Component {
  ENGINE_COMPONENT(Combo, engine::Component)

 public:
  engine::Ref<engine::Text> comboText;
  // Set in the scene: how long the popup stays before EndCombo hides it (0 keeps it).
  float showSeconds = 0.0f;

  void Init(int combo);
  void EndCombo();

  void Inspect(engine::Inspector& inspector) override;
};
