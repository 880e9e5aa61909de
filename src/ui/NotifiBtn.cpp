/*
 * Shows or hides a button's badge, taking the first child as the badge on the first wake or the
 * first set.
 */
#include "ui/NotifiBtn.h"

#include "engine/GameObject.h"
#include "engine/Inspector.h"

void NotifiBtn::Awake() {
  engine::Button::Awake();
  TakeIcon();
}

void NotifiBtn::TakeIcon() {
  if (iconTaken_) return;
  iconTaken_ = true;
  if (gameObject()->childCount() > 0) notifiIcon = gameObject()->GetChild(0);
  if (notifiIcon) notifiIcon->SetActive(false);
}

void NotifiBtn::SetNotifi(bool isActive) {
  TakeIcon();
  if (notifiIcon) notifiIcon->SetActive(isActive);
}

// Counts the parents too: a badge switched on under a hidden parent reads false here, while
// Inspect reports the badge's own flag.
bool NotifiBtn::IsOnNotifiIcon() const { return notifiIcon && notifiIcon->activeInHierarchy(); }

void NotifiBtn::Inspect(engine::Inspector& inspector) {
  engine::Button::Inspect(inspector);
  inspector.Field("notifi", notifiIcon && notifiIcon->activeSelf());
}
