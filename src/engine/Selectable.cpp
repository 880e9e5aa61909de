/*
 * Keeps a control's pressed state and multiplies a matching tint into its target graphic's colour.
 * Pointer events and LateUpdate both end in ApplyLook, which remembers the untinted base and what
 * it last wrote, so it can tell its own colour from one set elsewhere. Disabling or destroying the
 * control takes the tint off again.
 */
#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Inspector.h"
#include "engine/UIEventSystem.h"

namespace engine {
namespace {

Color Times(Color color, Color tint) {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}
bool SameRgb(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::IsInteractable(*gameObject());
}

void Selectable::Awake() {
  UIEventSystem::Get();
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::LateUpdate() {
  // Without this, a control blocked during a press would look pressed again once unblocked.
  if (pressed_ && !IsInteractable()) pressed_ = false;
  ApplyLook();
}

void Selectable::OnDisable() {
  pressed_ = false;
  RestoreLook();
}

void Selectable::OnDestroy() { RestoreLook(); }

void Selectable::OnPointerDown(const PointerEventData&) {
  pressed_ = IsInteractable();
  ApplyLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyLook();
}

Color Selectable::CurrentTint() const {
  if (!IsInteractable()) return disabledTint;
  return pressed_ ? pressedTint : Color::White();
}

void Selectable::ApplyLook() {
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  if (!lookApplied_) {
    baseColor_ = graphic->color;
  } else if (graphic->color != appliedColor_) {
    // Someone else changed the colour since: a fade keeps the tint, a recolour replaces the base.
    if (SameRgb(graphic->color, appliedColor_) && appliedTint_.a > 0.0f) {
      // Divides the old tint back out: with tint alpha 0.6, a graphic faded to 0.3 gives base
      // alpha 0.5. A tint alpha of zero can't be divided out, so that case takes the colour as a
      // new base.
      baseColor_.a = Clamp01(graphic->color.a / appliedTint_.a);
    } else {
      baseColor_ = graphic->color;
    }
  }
  appliedTint_ = CurrentTint();
  appliedColor_ = Times(baseColor_, appliedTint_);
  graphic->color = appliedColor_;
  lookApplied_ = true;
}

void Selectable::RestoreLook() {
  Graphic* graphic = targetGraphic.get();
  // A colour set by other code since the last tint is left as it is.
  if (graphic && lookApplied_ && graphic->color == appliedColor_) graphic->color = baseColor_;
  lookApplied_ = false;
}

void Selectable::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("interactable", interactable);
}

}  // namespace engine
