/*
 * Resizes a rect to the minimum or preferred size that LayoutRebuilder measures. While enabled it
 * is registered there, and each LateUpdate asks for the late rebuild.
 */
#include "engine/ContentSizeFitter.h"

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Transform.h"

namespace engine {

void ContentSizeFitter::Apply() {
  // Width goes first: each axis measures afresh, so the height is taken after the new width is
  // set.
  ApplyAxis(0);
  ApplyAxis(1);
}

void ContentSizeFitter::ApplyAxis(int axis) {
  FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  if (fit == FitMode::Unconstrained) return;
  LayoutSizes sizes = LayoutRebuilder::SizesOf(*gameObject());
  Vec2 wanted = fit == FitMode::MinSize ? sizes.min : sizes.preferred;
  Vec2 current = LayoutRebuilder::CurrentSize(*gameObject());
  // The part of the size that comes from the anchors' spread stays; sizeDelta makes up the rest.
  RectTransform& rect = transform().rect;
  if (axis == 0) {
    // With 100 from the anchors and a sizeDelta of 20, current is 120; wanting 150 adds 30, so
    // sizeDelta becomes 50.
    rect.sizeDelta.x += wanted.x - current.x;
  } else {
    rect.sizeDelta.y += wanted.y - current.y;
  }
}

void ContentSizeFitter::OnEnable() { LayoutRebuilder::Register(this); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::Unregister(this); }
void ContentSizeFitter::LateUpdate() { LayoutRebuilder::RebuildLate(); }

void ContentSizeFitter::Inspect(Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("horizontalFit", horizontalFit);
  inspector.Field("verticalFit", verticalFit);
}

}  // namespace engine
