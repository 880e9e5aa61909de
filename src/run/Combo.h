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
  // How long the popup stays before EndCombo hides it (0 keeps it); the scene sets the same.
  float showSeconds = 0.6f;

  void Init(int combo);
  void EndCombo();

  void Inspect(engine::Inspector& inspector) override;
};
