#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UIEvent.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// An on/off switch drawn by two sets of objects. A tap tells onEnableChange; setting the
// look from code (SetEnable) does not.
class ToggleBtn : public engine::Component {
  ENGINE_COMPONENT(ToggleBtn, engine::Component)

 public:
  std::vector<engine::Ref<engine::GameObject>> ons;
  std::vector<engine::Ref<engine::GameObject>> offs;
  engine::Ref<engine::Button> btn;
  bool isEnable = true;
  engine::UIEvent<bool> onEnableChange;

  bool IsEnable() const { return isEnable; }
  void SetIsEnable(bool value);
  void OnClick();
  void SetEnable(bool enable);

  void Awake() override;
  void Inspect(engine::Inspector& inspector) override;
};
