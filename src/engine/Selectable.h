#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

namespace engine {

class Graphic;

// Base of the controls a tap works: the interactable state and the look of the target
// graphic, tinted darker while pressed and greyed while not interactable. The tint goes on
// top of whatever colour the graphic is given, so fades and recolours by game code keep
// working on a tinted graphic.
class Selectable : public Component, public PointerHandler {
  ENGINE_COMPONENT(Selectable, Component)

 public:
  bool interactable = true;
  // Defaults to the object's own graphic at Awake.
  Ref<Graphic> targetGraphic;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.6f};

  // Interactable, active and enabled, and not under a canvas group that turns input off.
  virtual bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Inspect(Inspector& inspector) override;

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;

 protected:
  void ApplyLook();

 private:
  Color CurrentTint() const;
  void RestoreLook();

  bool pressed_ = false;
  bool lookApplied_ = false;
  Color baseColor_;
  Color appliedColor_;
  Color appliedTint_;
};

}  // namespace engine
